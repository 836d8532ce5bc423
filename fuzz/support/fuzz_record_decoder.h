// Arbitrary bytes as the C interface's input records, for fuzzing the
// interface itself.
//
// Layout: one flags byte, a little-endian 16-bit record count (capped by the
// bytes that follow), that many raw `QuillonToken`s, then the text buffer.
// Flags: bit 0 repairs each record into one the decoder accepts on its own
// (group sizes may still overrun), so that the derive behind the interface
// is reached; bits 1 and 2 pass null record and text pointers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "abi/quillon_abi.h"

namespace quillon::fuzz {

inline constexpr std::uint8_t repair_records = 1;
inline constexpr std::uint8_t null_records = 2;
inline constexpr std::uint8_t null_text = 4;

// Owns buffers of exactly the sizes the view claims, so that any read past
// them is caught by AddressSanitizer.
struct RecordInput {
  std::vector<QuillonToken> records;
  std::unique_ptr<char[]> text;
  std::size_t text_length = 0;
  QuillonTokens view{};
};

RecordInput decode_records(std::span<const std::uint8_t> bytes);

// The bytes that decode to `input` unrepaired, for seeds.
std::vector<std::uint8_t> encode_records(const QuillonTokens& input);

}  // namespace quillon::fuzz
