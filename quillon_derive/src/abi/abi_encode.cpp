#include <charconv>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "abi/abi_codec.h"

namespace quillon::abi {
namespace {

// Appends `text` and returns its offset, keeping offsets within 32 bits.
std::uint32_t append_text(std::string& buffer, std::string_view text) {
  constexpr std::size_t limit = std::numeric_limits<std::uint32_t>::max();
  if (text.size() > limit - buffer.size()) {
    throw std::length_error("expansion text exceeds 4 GiB");
  }
  const auto offset = static_cast<std::uint32_t>(buffer.size());
  buffer += text;
  return offset;
}

std::string_view decimal(std::uint32_t number, char (&digits)[16]) {
  const auto result = std::to_chars(digits, digits + sizeof digits, number);
  return {digits, static_cast<std::size_t>(result.ptr - digits)};
}

// The full text of an identifier or literal, written at the buffer's end.
void encode_text(const Token& token, QuillonToken& record, std::string& buffer) {
  if (!token.is_numbered()) {
    record.text_offset = append_text(buffer, token.text());
    record.text_length = static_cast<std::uint32_t>(token.text().size());
    return;
  }
  char digits[16];
  const std::string_view number = decimal(token.number(), digits);
  const bool prefix = token.is_ident();
  record.text_offset = append_text(buffer, prefix ? token.text() : number);
  append_text(buffer, prefix ? number : token.text());
  record.text_length = static_cast<std::uint32_t>(buffer.size() - record.text_offset);
}

QuillonToken encode_token(const Token& token, std::string& buffer) {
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

EncodedTokens encode_tokens(std::span<const Token> tokens) {
  EncodedTokens encoded;
  encoded.tokens.reserve(tokens.size());
  // Generated code is mostly punctuation and short words: under two bytes
  // of text a token on large expansions.
  encoded.text.reserve(tokens.size() * 2);
  for (const Token& token : tokens) {
    encoded.tokens.push_back(encode_token(token, encoded.text));
  }
  encoded.repeats = find_repeats(tokens);
  return encoded;
}

}  // namespace quillon::abi
