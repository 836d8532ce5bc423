#include "tokens/token.h"

namespace quillon {

bool Token::is_ident(const char* text) const {
  if (kind_ != TokenKind::Ident || numbered_) return false;
  // No identifier holds a '\0': a shorter `text` differs at its end, before
  // it is read past. Compared in place, without measuring `text` first.
  for (std::uint32_t i = 0; i < text_size_; ++i) {
    if (text[i] != text_[i]) return false;
  }
  return text[text_size_] == '\0';
}

void append_token_text(String& out, const Token& token) {
  switch (token.kind()) {
    case TokenKind::Ident:
      out.append(token.text());
      if (token.is_numbered()) out.append_decimal(token.number());
      return;
    case TokenKind::Literal:
      if (token.is_numbered()) out.append_decimal(token.number());
      out.append(token.text());
      return;
    case TokenKind::Punct:
      out += token.punct_char();
      return;
    case TokenKind::Group:
      return;
  }
}

}  // namespace quillon
