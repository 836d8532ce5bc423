#include "tokens/token.h"

namespace quillon {

bool Token::is_ident(const char* text) const { return is_ident(StringView(text)); }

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
