// The source text of one token (not of a group).
#pragma once

#include <string>

#include "tokens/token.h"

namespace quillon::expand {

inline std::string token_text(const Token& token) {
  if (token.is_punct()) return std::string(1, token.punct_char());
  if (!token.is_numbered()) return std::string(token.text());
  const std::string number = std::to_string(token.number());
  return token.is_ident() ? std::string(token.text()) + number
                          : number + std::string(token.text());
}

}  // namespace quillon::expand
