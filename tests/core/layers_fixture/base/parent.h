// Reaches up by a relative path.
#include "../tokens/token.h"
