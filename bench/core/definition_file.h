// The definitions of a generated Rust file: the token trees of each item,
// as the compiler hands one to a derive (its other attributes included).
#pragma once

#include <span>
#include <vector>

#include "tokens/token.h"

namespace quillon::bench {

// Splits top-level token trees into items: an item ends with a top-level
// brace group or `;`. Good for the generated files, which hold only
// definitions; not a general Rust item splitter.
std::vector<std::span<const Token>> split_items(std::span<const Token> trees);

}  // namespace quillon::bench
