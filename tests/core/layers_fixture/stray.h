// Outside every layer.
#include "base/vocabulary.h"
