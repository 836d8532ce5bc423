/*
 * Checks text for well-formed UTF-8 by hopping from one sequence to the next, each measured from
 * its lead byte. The first sequence that measures 0 gives the reported offset, which is that of
 * its lead byte.
 */
#include "utf8.h"

namespace quillon::lexer {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Size of the well-formed sequence at `offset`, or 0.
std::size_t sequence_size(std::string_view text, std::size_t offset) {
  const auto at = [&](std::size_t i) -> unsigned char {
    // Zero is not a continuation byte, so a sequence cut off by the end of the text is rejected.
    return offset + i < text.size() ? static_cast<unsigned char>(text[offset + i]) : 0;
  };
  const unsigned char lead = at(0);
  if (lead < 0x80) return 1;
  // 0x80 to 0xBF are continuation bytes without a lead; C0 and C1 could only encode values below
  // 0x80.
  if (lead < 0xC2) return 0;
  if (lead < 0xE0) return is_continuation(at(1)) ? 2 : 0;
  if (lead < 0xF0) {
    const unsigned char second = at(1);
    if (!is_continuation(second) || !is_continuation(at(2))) return 0;
    if (lead == 0xE0 && second < 0xA0) return 0;   // overlong
    if (lead == 0xED && second >= 0xA0) return 0;  // surrogate
    return 3;
  }
  if (lead < 0xF5) {
    const unsigned char second = at(1);
    if (!is_continuation(second) || !is_continuation(at(2)) || !is_continuation(at(3))) {
      return 0;
    }
    if (lead == 0xF0 && second < 0x90) return 0;   // overlong
    // F4 90 80 80 would decode to 0x110000.
    if (lead == 0xF4 && second >= 0x90) return 0;  // beyond U+10FFFF
    return 4;
  }
  return 0;
}

}  // namespace

std::optional<std::size_t> find_invalid_utf8(std::string_view text) {
  std::size_t offset = 0;
  while (offset < text.size()) {
    const std::size_t size = sequence_size(text, offset);
    if (size == 0) return offset;
    offset += size;
  }
  return std::nullopt;
}

}  // namespace quillon::lexer
