/*
 * Turns a caller's flat records into core tokens, or into a message naming the first record found
 * at fault. Each record passes `record_problem` before `make_token` converts it, which lets the
 * conversion index the text buffer and cast bytes to enums without checks of its own. Group
 * nesting involves several records, so it is checked once the whole array is converted. The tokens
 * view the caller's text, which must outlive them.
 */
#include <cstddef>
#include <cstdint>

#include "abi/abi_codec.h"
#include "base/vocabulary.h"
#include "tokens/well_formed.h"

namespace quillon::abi {
namespace {

// The characters a compiler's punctuation token can hold are all ASCII
// punctuation; anything else would be a bridge bug.
bool is_ascii_punctuation(std::uint8_t ch) {
  return (ch >= 0x21 && ch <= 0x2f) || (ch >= 0x3a && ch <= 0x40) ||
         (ch >= 0x5b && ch <= 0x60) || (ch >= 0x7b && ch <= 0x7e);
}

String record_error(std::size_t index, StringView what) {
  String message = "token record ";
  message.append_decimal(index);
  message += ": ";
  message += what;
  return message;
}

// What is wrong with a record taken alone, or an empty view if nothing.
StringView record_problem(const QuillonToken& record, std::size_t text_length) {
  // Summed in 64 bits because two 32-bit fields can wrap: offset 0xFFFFFFFF with length 2 would
  // come out as 1 and pass the check.
  const std::uint64_t text_end =
      std::uint64_t{record.text_offset} + std::uint64_t{record.text_length};
  if (text_end > text_length) return "text range lies outside the text buffer";
  const bool has_text = record.text_length != 0;
  switch (record.kind) {
    case QUILLON_IDENT:
    case QUILLON_LITERAL:
      if (!has_text) return "identifier or literal without text";
      if (record.detail != 0 || record.punct != 0 || record.group_size != 0) {
        return "identifier or literal with punctuation or group fields set";
      }
      return {};
    case QUILLON_PUNCT:
      if (has_text || record.group_size != 0) {
        return "punctuation with text or group size";
      }
      if (record.detail != QUILLON_ALONE && record.detail != QUILLON_JOINT) {
        return "punctuation spacing is neither alone nor joint";
      }
      if (!is_ascii_punctuation(record.punct)) {
        return "punctuation character is not ASCII punctuation";
      }
      return {};
    case QUILLON_GROUP:
      if (has_text || record.punct != 0) return "group with text or character";
      // `detail` is unsigned, so this bound alone limits it to 0 through 3. `group_size` is left
      // to `decode_tokens`, as judging it takes the other records.
      if (record.detail > QUILLON_NONE) return "unknown group delimiter";
      return {};
    default:
      return "unknown token kind";
  }
}

Token make_token(const QuillonToken& record, const char* text) {
  // An empty buffer may come with a null `text`, so no offset is added for a record without text.
  const StringView record_text =
      record.text_length == 0 ? StringView{}
                              : StringView{text + record.text_offset, record.text_length};
  switch (record.kind) {
    case QUILLON_IDENT:
      return Token::ident(record_text, record.span);
    case QUILLON_LITERAL:
      return Token::literal(record_text, record.span);
    case QUILLON_PUNCT:
      return Token::punct(static_cast<char>(record.punct),
                          static_cast<Spacing>(record.detail), record.span);
    // Only groups get here, since `record_problem` has turned unknown kinds away.
    default:
      return Token::group(static_cast<Delimiter>(record.detail), record.group_size,
                          record.span);
  }
}

}  // namespace

OneOf<Vector<Token>, String> decode_tokens(const QuillonTokens& input) {
  // A null pointer is accepted with a count of zero, so empty input decodes to an empty vector.
  if (input.token_count != 0 && input.tokens == nullptr) {
    return String("token records are missing");
  }
  if (input.text_length != 0 && input.text == nullptr) {
    return String("text buffer is missing");
  }
  Vector<Token> tokens;
  tokens.reserve(input.token_count);
  for (std::size_t index = 0; index < input.token_count; ++index) {
    const QuillonToken& record = input.tokens[index];
    if (const auto problem = record_problem(record, input.text_length);
        !problem.empty()) {
      return record_error(index, problem);
    }
    tokens.push_back(make_token(record, input.text));
  }
  // The token count as result means no group overruns. Tokens and records match one to one, so the
  // index also names the record.
  const std::size_t overrunning = first_overrunning_group(tokens);
  if (overrunning != tokens.size()) {
    return record_error(overrunning, "group content runs past its enclosing group");
  }
  return tokens;
}

}  // namespace quillon::abi
