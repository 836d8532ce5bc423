// The built-in printer for people: Rust spacing, one statement, field or arm
// per line and four spaces of indentation per level of braces. Used when
// rustfmt is not at hand.
#pragma once

#include <span>
#include <string>

#include "tokens/token.h"

namespace quillon::expand {

std::string print_readable(std::span<const Token> tokens);

}  // namespace quillon::expand
