// UTF-8 helpers over source that has already been validated.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quillon::lexer {

struct DecodedChar {
  char32_t value;
  std::size_t size;  // bytes
};

// The code point at `offset` (which is inside `text` and on a boundary).
inline DecodedChar decode_at(std::string_view text, std::size_t offset) {
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(text[offset + i]);
  };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  if (lead < 0xE0) return {char32_t(lead & 0x1F) << 6 | (byte(1) & 0x3F), 2};
  if (lead < 0xF0) {
    return {
        char32_t(lead & 0x0F) << 12 | char32_t(byte(1) & 0x3F) << 6 | (byte(2) & 0x3F),
        3};
  }
  return {char32_t(lead & 0x07) << 18 | char32_t(byte(1) & 0x3F) << 12 |
              char32_t(byte(2) & 0x3F) << 6 | (byte(3) & 0x3F),
          4};
}

// The offset of the first byte that does not start a well-formed UTF-8
// sequence (overlong forms and surrogates included), if any.
std::optional<std::size_t> find_invalid_utf8(std::string_view text);

}  // namespace quillon::lexer
