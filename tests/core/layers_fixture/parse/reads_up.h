// The parser reaching up to the entry.
#include "entry/derive_quillon.h"
#include "tokens/token.h"
