#include "tokens/token.h"

namespace quillon {

bool Token::is_ident(const char* text) const {
  if (kind_ != TokenKind::Ident || numbered_) return false;
  // Compared in place, without measuring `text` first. `text` ends at its
  // '\0' and is never read past it; an identifier's text from the C
  // interface may hold a '\0' of its own, which then matches nothing.
  for (std::uint32_t i = 0; i < text_size_; ++i) {
    if (text[i] == '\0' || text[i] != text_[i]) return false;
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
      // The number comes first here because `text()` is the suffix: 12 and `usize` give `12usize`.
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
