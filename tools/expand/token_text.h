// The source text of one token (not of a group).
#pragma once

#include <string>

#include "tokens/token.h"

namespace quillon::expand {

inline std::string token_text(const Token& token) {
  String text;
  append_token_text(text, token);
  return std::string(text.view().data(), text.size());
}

}  // namespace quillon::expand
