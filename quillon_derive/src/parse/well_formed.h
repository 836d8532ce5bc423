// A check of the flat token layout itself, before anything walks it.
#pragma once

#include "base/vocabulary.h"
#include "tokens/token.h"

namespace quillon::parse {

// Every group's content ends within its enclosing group (or the input). The
// parser relies on it to step over and into groups without bounds checks.
bool is_well_formed(Span<const Token> input);

}  // namespace quillon::parse
