#include <cstdint>

#include "abi/abi_codec.h"
#include "base/vocabulary.h"

namespace quillon::abi {
namespace {

// The full text of an identifier or literal, at the buffer's end; offsets
// stay within 32 bits.
void encode_text(const Token& token, QuillonToken& record, String& buffer) {
  const std::size_t offset = buffer.size();
  append_token_text(buffer, token);
  if (static_cast<std::uint64_t>(buffer.size()) > UINT32_MAX)
    internal_error("expansion text exceeds 4 GiB");
  record.text_offset = static_cast<std::uint32_t>(offset);
  record.text_length = static_cast<std::uint32_t>(buffer.size() - offset);
}

QuillonToken encode_token(const Token& token, String& buffer) {
  QuillonToken record{};
  record.span = token.span();
  switch (token.kind()) {
    case TokenKind::Ident:
      record.kind = QUILLON_IDENT;
      encode_text(token, record, buffer);
      break;
    case TokenKind::Literal:
      record.kind = QUILLON_LITERAL;
      encode_text(token, record, buffer);
      break;
    case TokenKind::Punct:
      record.kind = QUILLON_PUNCT;
      record.detail = static_cast<std::uint8_t>(token.spacing());
      record.punct = static_cast<std::uint8_t>(token.punct_char());
      break;
    case TokenKind::Group:
      record.kind = QUILLON_GROUP;
      record.detail = static_cast<std::uint8_t>(token.delimiter());
      record.group_size = token.content_size();
      break;
  }
  return record;
}

}  // namespace

EncodedTokens encode_tokens(Span<const Token> tokens) {
  EncodedTokens encoded;
  encoded.tokens.reserve(tokens.size());
  // Generated code is mostly punctuation and short words: under two bytes
  // of text a token on large expansions.
  encoded.text.reserve(tokens.size() * 2);
  for (const Token& token : tokens) {
    encoded.tokens.push_back(encode_token(token, encoded.text));
  }
  return encoded;
}

}  // namespace quillon::abi
