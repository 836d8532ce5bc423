/*
 * Maps bytes to token trees and back through fixed tables, with one byte for each token and one
 * more to close a group. The value of a byte picks its range: identifier, punctuation, literal,
 * group open or group close. TreeBuilder takes the bytes in order and fills in a group's size when
 * the group closes, so any byte string decodes to properly nested trees. Encoding walks the flat
 * tokens, writes a close byte where each group ends, and gives up on a token that the tables do
 * not hold.
 */
#include "fuzz_tree_decoder.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace quillon::fuzz {
namespace {

using namespace std::string_view_literals;

// Keywords first, then names a definition uses, so that short inputs already
// spell definitions.
constexpr std::array<std::string_view, 128> identifiers = {
    "struct"sv,
    "enum"sv,
    "union"sv,
    "pub"sv,
    "crate"sv,
    "in"sv,
    "where"sv,
    "for"sv,
    "dyn"sv,
    "fn"sv,
    "unsafe"sv,
    "extern"sv,
    "as"sv,
    "Self"sv,
    "self"sv,
    "r#type"sv,
    "super"sv,
    "impl"sv,
    "const"sv,
    "static"sv,
    "mut"sv,
    "ref"sv,
    "move"sv,
    "async"sv,
    "type"sv,
    "trait"sv,
    "use"sv,
    "mod"sv,
    "let"sv,
    "match"sv,
    "if"sv,
    "else"sv,
    "return"sv,
    "loop"sv,
    "while"sv,
    "true"sv,
    "false"sv,
    "_"sv,
    "Sized"sv,
    "r#struct"sv,
    "r#union"sv,
    "r#enum"sv,
    "r#Self"sv,
    "r#crate"sv,
    "r#try"sv,
    "A"sv,
    "B"sv,
    "C"sv,
    "D"sv,
    "E"sv,
    "S"sv,
    "T"sv,
    "U"sv,
    "V"sv,
    "X"sv,
    "Y"sv,
    "a"sv,
    "b"sv,
    "c"sv,
    "x"sv,
    "y"sv,
    "t"sv,
    "value"sv,
    "p0"sv,
    "p1"sv,
    "Foo"sv,
    "Bar"sv,
    "Baz"sv,
    "Empty"sv,
    "Option"sv,
    "Vec"sv,
    "Box"sv,
    "PhantomData"sv,
    "Result"sv,
    "String"sv,
    "str"sv,
    "bool"sv,
    "u8"sv,
    "u16"sv,
    "u32"sv,
    "u64"sv,
    "u128"sv,
    "usize"sv,
    "i8"sv,
    "i32"sv,
    "isize"sv,
    "char"sv,
    "f32"sv,
    "quillon"sv,
    "Enum"sv,
    "EnumArray"sv,
    "LENGTH"sv,
    "from_usize"sv,
    "into_usize"sv,
    "Array"sv,
    "out_of_bounds"sv,
    "compile_error"sv,
    "derive"sv,
    "repr"sv,
    "doc"sv,
    "cfg"sv,
    "cfg_attr"sv,
    "allow"sv,
    "default"sv,
    "non_exhaustive"sv,
    "automatically_derived"sv,
    "inline"sv,
    "macro_rules"sv,
    "std"sv,
    "core"sv,
    "marker"sv,
    "Copy"sv,
    "Clone"sv,
    "Debug"sv,
    "Send"sv,
    "Sync"sv,
    "Fn"sv,
    "FnMut"sv,
    "FnOnce"sv,
    "Output"sv,
    "Item"sv,
    "Iterator"sv,
    "caf\u00e9"sv,
    "\u65e5\u672c"sv,
    "__"sv,
    "_x"sv,
    "K"sv,
    "N"sv,
};

// Every character a compiler's punctuation token can hold, the frequent ones
// twice, and ASCII punctuation that only a faulty bridge would send.
constexpr std::array<char, 32> punctuation = {
    '#', '!', '<', '>', ':', ';', ',', '=', '+', '-', '*',  '/', '%', '.', '&',  '\'',
    '?', '@', '|', '^', '~', '$', '<', '>', ':', ',', '\'', '(', '}', '"', '\\', '`',
};

// The position is the encoding, so reordering entries changes what existing inputs decode to. The
// sv suffix keeps the entry with a zero byte whole, where a conversion from a plain pointer would
// stop at that byte.
constexpr std::array<std::string_view, 32> literals = {
    "0"sv,
    "1"sv,
    "7"sv,
    "0usize"sv,
    "1usize"sv,
    "42u8"sv,
    "-1"sv,
    "0x1f"sv,
    "0b1010"sv,
    "\"\t\r\0\x01\x7f\""sv,
    "1.5"sv,
    "1e3"sv,
    "2.0f64"sv,
    "\"s\""sv,
    "\"\""sv,
    "\"a\\\"b\\\\\""sv,
    "r\"raw\""sv,
    "r#\"raw\"#"sv,
    "b\"bytes\""sv,
    "c\"c\""sv,
    "'c'"sv,
    "'\\n'"sv,
    "'\\u{1F600}'"sv,
    "b'a'"sv,
    "\"multi\nline\""sv,
    "18446744073709551616"sv,
    "0."sv,
    "\"\u00e9\""sv,
    "'''"sv,
    "\"\\u{0}\""sv,
    "1u128"sv,
    "\"a string literal long enough to be cut short where an error message quotes it\""sv,
};

// First byte of each range, with identifiers below them all. A range must be no larger than its
// table allows: 128 identifiers, 64 codes for 32 characters in two spacings, and 32 literals.
constexpr std::uint8_t punct_first = 0x80;
constexpr std::uint8_t literal_first = 0xc0;
constexpr std::uint8_t open_first = 0xe0;
constexpr std::uint8_t close_first = 0xf0;

// Builds the flat form in which a group's entry is followed directly by its contents.
// `open_groups_` holds the indexes of the groups whose size is still unknown, innermost last.
class TreeBuilder {
 public:
  void step(std::uint8_t byte) {
    if (byte < punct_first) {
      push(Token::ident(identifiers[byte], next_span()));
    } else if (byte < literal_first) {
      // Byte 0x85 gives code 5: its low bit means Joint, and 5 >> 1 = 2 picks `<`.
      const std::uint8_t code = byte - punct_first;
      const Spacing spacing = (code & 1) != 0 ? Spacing::Joint : Spacing::Alone;
      push(Token::punct(punctuation[code >> 1], spacing, next_span()));
    } else if (byte < open_first) {
      push(Token::literal(literals[byte - literal_first], next_span()));
    } else if (byte < close_first) {
      // Recorded before the push, while the size is still the index the group will get.
      open_groups_.push_back(tokens_.size());
      // The size 0 is a placeholder until close() replaces the entry. Only the two low bits count,
      // so 0xe1 and 0xe5 open the same kind of group.
      push(Token::group(static_cast<Delimiter>(byte & 3), 0, next_span()));
    } else if (!open_groups_.empty()) {
      close();
    }
  }

  // Closes whatever the input left open, then moves the tokens out, so this must be the last call
  // on the builder.
  std::vector<Token> finish() {
    while (!open_groups_.empty()) close();
    return std::move(tokens_);
  }

 private:
  SpanId next_span() const { return static_cast<SpanId>(tokens_.size() + 1); }
  void push(const Token& token) { tokens_.push_back(token); }

  void close() {
    const std::size_t entry = open_groups_.back();
    open_groups_.pop_back();
    const Token& group = tokens_[entry];
    // Counts all entries after the group's own, nested contents included: a group at index 2
    // closed when there are 6 tokens holds 6 - 2 - 1 = 3.
    const auto content = static_cast<std::uint32_t>(tokens_.size() - entry - 1);
    // `group` refers to the slot being overwritten; its values are read to build the new token
    // before the assignment takes place.
    tokens_[entry] = Token::group(group.delimiter(), content, group.span());
  }

  std::vector<Token> tokens_;
  std::vector<std::size_t> open_groups_;
};

template <typename Table, typename Value>
std::optional<std::uint8_t> index_in(const Table& table, const Value& value) {
  // The first match wins, so a character listed twice is encoded by its lower index.
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i] == value) return static_cast<std::uint8_t>(i);
  }
  return std::nullopt;
}

std::optional<std::uint8_t> encode_leaf(const Token& token) {
  if (token.is_numbered()) return std::nullopt;
  switch (token.kind()) {
    case TokenKind::Ident:
      return index_in(identifiers, std::string_view(token.text()));
    case TokenKind::Literal:
      if (auto index = index_in(literals, std::string_view(token.text()))) {
        return static_cast<std::uint8_t>(literal_first + *index);
      }
      return std::nullopt;
    case TokenKind::Punct:
      if (auto index = index_in(punctuation, token.punct_char())) {
        const bool joint = token.spacing() == Spacing::Joint;
        // Reverses step(): a Joint `<` at index 2 becomes 0x80 + 4 + 1 = 0x85.
        return static_cast<std::uint8_t>(punct_first + (*index << 1) + (joint ? 1 : 0));
      }
      return std::nullopt;
    case TokenKind::Group:
      break;
  }
  return std::nullopt;
}

}  // namespace

std::vector<Token> decode_token_trees(std::span<const std::uint8_t> bytes) {
  TreeBuilder builder;
  for (std::uint8_t byte : bytes) builder.step(byte);
  return builder.finish();
}

std::optional<std::vector<std::uint8_t>> encode_token_trees(
    std::span<const Token> tokens) {
  std::vector<std::uint8_t> bytes;
  // Ends of the open groups, innermost last: a close byte goes out at each.
  std::vector<std::size_t> group_ends;
  // Goes one step past the last token, so that groups ending with the stream still get their close
  // bytes.
  for (std::size_t i = 0; i <= tokens.size(); ++i) {
    // Several groups can end at the same position, and each needs its own close byte.
    while (!group_ends.empty() && group_ends.back() == i) {
      group_ends.pop_back();
      bytes.push_back(close_first);
    }
    if (i == tokens.size()) break;
    const Token& token = tokens[i];
    if (token.is_group()) {
      bytes.push_back(
          static_cast<std::uint8_t>(open_first + static_cast<int>(token.delimiter())));
      group_ends.push_back(i + token.tree_size());
      continue;
    }
    const std::optional<std::uint8_t> byte = encode_leaf(token);
    // One token without a byte form makes the whole encoding fail, so a returned value covers
    // every token.
    if (!byte) return std::nullopt;
    bytes.push_back(*byte);
  }
  return bytes;
}

}  // namespace quillon::fuzz
