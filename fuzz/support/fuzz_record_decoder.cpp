/*
 * Turns bytes into records and text for the C interface, and packs records back into the same
 * layout. Decoding cuts the input front to back into header, records and text, repairs the records
 * if asked, and fills in the view last, once the buffers have their final size. Repair works by
 * remainders, so a bad field is mapped to an allowed value and the input is not rejected.
 */
#include "fuzz_record_decoder.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace quillon::fuzz {
namespace {

constexpr std::size_t header_size = 3;

// Characters a compiler's punctuation token can hold.
constexpr std::string_view punctuation = "=<>!~+-*/%^&|@.,;:#$?'";

void repair_text(QuillonToken& record, std::size_t text_length) {
  if (text_length == 0) {
    // No text to point at: the record becomes punctuation.
    record.kind = QUILLON_PUNCT;
    return;
  }
  record.text_offset = static_cast<std::uint32_t>(record.text_offset % text_length);
  const std::size_t room = text_length - record.text_offset;
  // With 10 bytes of text, offset 23 becomes 3, leaving room for 7; a length of 9 then becomes 1 +
  // 9 % 7 = 3. The result is at least 1 and never runs past the text.
  record.text_length = static_cast<std::uint32_t>(1 + record.text_length % room);
}

void repair(QuillonToken& record, std::size_t index, std::size_t count,
            std::size_t text_length) {
  record.kind %= 4;
  if (record.kind == QUILLON_IDENT || record.kind == QUILLON_LITERAL) {
    record.detail = record.punct = 0;
    record.group_size = 0;
    repair_text(record, text_length);
  }
  // Not an else branch: repair_text may just have turned the record into punctuation, whose
  // remaining fields are set here.
  if (record.kind == QUILLON_PUNCT) {
    record.text_offset = record.text_length = record.group_size = 0;
    record.detail &= 1;
    record.punct =
        static_cast<std::uint8_t>(punctuation[record.punct % punctuation.size()]);
  }
  if (record.kind == QUILLON_GROUP) {
    record.text_offset = record.text_length = 0;
    record.punct = 0;
    record.detail %= 4;
    // The index is below the count, so the divisor is at least 1. Record 2 of 5 gets a size of 0
    // to 2, which fits the two records after it.
    record.group_size = static_cast<std::uint32_t>(record.group_size % (count - index));
  }
}

}  // namespace

RecordInput decode_records(std::span<const std::uint8_t> bytes) {
  RecordInput input;
  if (bytes.size() < header_size) return input;
  const std::uint8_t flags = bytes[0];
  const std::size_t wanted = bytes[1] | std::size_t{bytes[2]} << 8;
  bytes = bytes.subspan(header_size);
  const std::size_t count = std::min(wanted, bytes.size() / sizeof(QuillonToken));

  input.records.resize(count);
  if (count != 0)
    std::memcpy(input.records.data(), bytes.data(), count * sizeof(QuillonToken));
  bytes = bytes.subspan(count * sizeof(QuillonToken));
  input.text_length = bytes.size();
  input.text = std::make_unique<char[]>(input.text_length);
  if (!bytes.empty()) std::memcpy(input.text.get(), bytes.data(), bytes.size());

  if ((flags & repair_records) != 0) {
    for (std::size_t i = 0; i < count; ++i) {
      repair(input.records[i], i, count, input.text_length);
    }
  }
  input.view.tokens = (flags & null_records) != 0 ? nullptr : input.records.data();
  input.view.token_count = count;
  input.view.text = (flags & null_text) != 0 ? nullptr : input.text.get();
  input.view.text_length = input.text_length;
  return input;
}

std::vector<std::uint8_t> encode_records(const QuillonTokens& input) {
  // The flags byte stays zero, so decoding neither repairs nor passes null. The count has two
  // bytes, which limits a faithful round trip to 65535 records.
  std::vector<std::uint8_t> bytes(header_size);
  bytes[1] = static_cast<std::uint8_t>(input.token_count & 0xff);
  bytes[2] = static_cast<std::uint8_t>(input.token_count >> 8);
  const auto* records = reinterpret_cast<const std::uint8_t*>(input.tokens);
  bytes.insert(bytes.end(), records, records + input.token_count * sizeof(QuillonToken));
  const auto* text = reinterpret_cast<const std::uint8_t*>(input.text);
  bytes.insert(bytes.end(), text, text + input.text_length);
  return bytes;
}

}  // namespace quillon::fuzz
