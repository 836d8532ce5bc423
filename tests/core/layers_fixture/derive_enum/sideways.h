// A generator that includes the other.
#include "derive_struct/struct_generator.h"
