// Prints token trees on one line, separated as the compiler's own printer
// (`proc_macro::TokenStream`'s `Display`) separates them.
#pragma once

#include <span>
#include <string>

#include "tokens/token.h"

namespace quillon::expand {

std::string print_raw(std::span<const Token> tokens);

}  // namespace quillon::expand
