/*
 * Finds where number, quoted and raw literals end by walking offsets forward, without building
 * their values. The public scanners hand an offset from helper to helper, each returning the
 * position just past what it accepted, and a suffix such as `u8` is taken last. Rejected input
 * leaves as a thrown LexFailure with the offset to report, so a returned offset means the literal
 * passed the checks here. Offsets given to the decoder must lie on character boundaries, which is
 * why steps over plain text use the decoded size.
 */
#include "literal_scanner.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "char_classes.h"
#include "lex_failure.h"
#include "utf8.h"

namespace quillon::lexer {
namespace {

constexpr std::size_t kMaxRawHashes = 255;

// The code point at `at`, or 0 past the end.
char32_t char_at(std::string_view source, std::size_t at) {
  return at < source.size() ? decode_at(source, at).value : 0;
}

std::size_t char_size(std::string_view source, std::size_t at) {
  return at < source.size() ? decode_at(source, at).size : 0;
}

// The digit must already have passed is_hex_digit. Setting bit 0x20 folds upper case to lower, so
// `F` (0x46) becomes `f` (0x66) and gives 15.
std::uint32_t hex_value(char32_t digit) {
  if (is_digit(digit)) return digit - '0';
  return (digit | 0x20) - 'a' + 10;
}

[[noreturn]] void fail(std::size_t at, std::string message) {
  throw LexFailure{at, std::move(message)};
}

// Takes an identifier that directly follows the literal, so `1u8` stays one token. The name of the
// suffix is not checked, and without one the offset comes back unchanged.
std::size_t scan_suffix(std::string_view source, std::size_t at) {
  if (at < source.size() && is_ident_start(char_at(source, at))) {
    return scan_ident_continue(source, at + char_size(source, at));
  }
  return at;
}

bool is_byte_kind(QuotedKind kind) {
  return kind == QuotedKind::Byte || kind == QuotedKind::ByteStr;
}

bool is_string_kind(QuotedKind kind) {
  return kind == QuotedKind::Str || kind == QuotedKind::ByteStr ||
         kind == QuotedKind::CStr;
}

// `any` turns true on a real digit but not on `_`, so `0x__` is consumed whole and still counts as
// having no digits. A non-ASCII byte fails the digit test whether char is signed or not, which
// stops the loop.
std::size_t eat_digits(std::string_view source, std::size_t at, bool hex, bool& any) {
  any = false;
  while (at < source.size()) {
    const char c = source[at];
    if (c == '_') {
      ++at;
    } else if (hex ? is_hex_digit(char32_t(c)) : is_digit(char32_t(c))) {
      any = true;
      ++at;
    } else {
      break;
    }
  }
  return at;
}

// `at` is just past the `e`: an optional sign, then at least one digit.
std::size_t eat_exponent(std::string_view source, std::size_t at) {
  if (at < source.size() && (source[at] == '+' || source[at] == '-')) ++at;
  bool any = false;
  const std::size_t end = eat_digits(source, at, false, any);
  // `at` is past the sign by now, so `1e+` starting at offset 0 is reported at offset 3.
  if (!any) fail(at, "expected at least one digit in exponent");
  return end;
}

// Binary and octal digits are first eaten as decimal ones, then checked here. That way `0b12` is
// blamed at its `2` instead of splitting into two tokens.
void check_digits_of_base(std::string_view source, std::size_t from, std::size_t to,
                          int base) {
  for (std::size_t i = from; i < to; ++i) {
    const char c = source[i];
    if (c != '_' && c - '0' >= base) {
      fail(i, "invalid digit for a base " + std::to_string(base) + " literal");
    }
  }
}

// Hex escape `\xNN`: `at` is on the `x`.
std::size_t scan_hex_escape(std::string_view source, std::size_t at, QuotedKind kind) {
  const char32_t high = char_at(source, at + 1);
  // `at + 2` is a character boundary only after an ASCII `high`.
  const char32_t low = high < 0x80 ? char_at(source, at + 2) : 0;
  if (!is_hex_digit(high) || !is_hex_digit(low)) {
    fail(at - 1, "numeric character escape is too short");
  }
  // Text literals limit `\x` to 7F, while byte and C strings take the full range: `b"\xFF"` passes
  // and `"\xFF"` does not.
  const bool ascii_only = kind == QuotedKind::Str || kind == QuotedKind::Char;
  const std::uint32_t value = hex_value(high) * 16 + hex_value(low);
  if (ascii_only && value > 0x7F) fail(at - 1, "out of range hex escape");
  if (kind == QuotedKind::CStr && value == 0) {
    fail(at - 1, "null characters in C string literals are not supported");
  }
  return at + 3;
}

// Unicode escape `\u{...}`: `at` is on the `u`.
std::size_t scan_unicode_escape(std::string_view source, std::size_t at,
                                QuotedKind kind) {
  // The offset of the backslash, where problems with the escape as a whole are reported.
  const std::size_t escape = at - 1;
  if (is_byte_kind(kind)) fail(escape, "unicode escape in byte string");
  if (char_at(source, at + 1) != '{') fail(escape, "incorrect unicode escape sequence");
  std::size_t i = at + 2;
  if (char_at(source, i) == '_') fail(i, "invalid start of unicode escape: `_`");
  std::uint32_t value = 0;
  int digits = 0;
  for (;; ++i) {
    const char32_t c = char_at(source, i);
    if (c == '}') break;
    if (c == '_') continue;
    // Past the end char_at gives 0, which is no hex digit, so an escape cut off by the end of the
    // source fails here instead of looping on.
    if (!is_hex_digit(c)) fail(escape, "unterminated unicode escape");
    // Six digits fill at most 24 bits, so `value` cannot overflow before the range test below.
    if (++digits > 6) fail(escape, "overlong unicode escape");
    value = value * 16 + hex_value(c);
  }
  if (digits == 0) fail(escape, "empty unicode escape");
  if (value > 0x10FFFF) fail(escape, "out of range unicode escape");
  // Surrogates are not Unicode scalar values, so a Rust `char` cannot hold them.
  if (value >= 0xD800 && value <= 0xDFFF)
    fail(escape, "invalid unicode character escape");
  if (kind == QuotedKind::CStr && value == 0) {
    fail(escape, "null characters in C string literals are not supported");
  }
  return i + 1;
}

// `at` is on the backslash; returns the offset past the escape.
std::size_t scan_escape(std::string_view source, std::size_t at, QuotedKind kind) {
  const char32_t c = char_at(source, at + 1);
  switch (c) {
    case 'n':
    case 'r':
    case 't':
    case '\\':
    case '\'':
    case '"':
      return at + 2;
    case '0':
      if (kind == QuotedKind::CStr) {
        fail(at, "null characters in C string literals are not supported");
      }
      return at + 2;
    case 'x':
      return scan_hex_escape(source, at + 1, kind);
    case 'u':
      return scan_unicode_escape(source, at + 1, kind);
    case '\n':
    case '\r':
      // A backslash at a line end continues the string: the line end and all spaces, tabs and
      // further line ends after it are skipped, blank lines included. Character and byte literals
      // have no such escape and go on to the error below.
      if (is_string_kind(kind)) {
        std::size_t i = at + 1;
        while (i < source.size() && (source[i] == ' ' || source[i] == '\t' ||
                                     source[i] == '\n' || source[i] == '\r')) {
          ++i;
        }
        return i;
      }
      break;
    default:
      break;
  }
  // char_at gives 0 both past the end and for a NUL in the source; this size test tells the two
  // apart.
  if (at + 1 >= source.size()) fail(at, "unterminated literal");
  const std::size_t size = char_size(source, at + 1);
  fail(at,
       "unknown character escape: `" + std::string(source.substr(at + 1, size)) + "`");
}

// A character of a literal's body that is not an escape.
void check_plain_char(std::string_view source, std::size_t at, QuotedKind kind,
                      bool raw) {
  // One byte is enough, even for a longer character: the rules below concern CR, NUL and the high
  // bit, and the first byte of a multi-byte character already has that bit set. A CR followed by
  // LF is accepted.
  const auto byte = static_cast<unsigned char>(source[at]);
  if (byte == '\r' && (at + 1 >= source.size() || source[at + 1] != '\n')) {
    fail(at, raw ? "bare CR not allowed in raw string"
                 : "bare CR not allowed in string, use \\r instead");
  }
  if (byte >= 0x80 && is_byte_kind(kind)) {
    fail(at, kind == QuotedKind::Byte ? "non-ASCII character in byte literal"
                                      : "non-ASCII character in byte string literal");
  }
  if (byte == 0 && kind == QuotedKind::CStr) {
    fail(at, "null characters in C string literals are not supported");
  }
}

std::size_t scan_string_body(std::string_view source, std::size_t at, QuotedKind kind) {
  const std::size_t open = at;
  std::size_t i = at + 1;
  while (i < source.size()) {
    const char c = source[i];
    if (c == '"') return i + 1;
    if (c == '\\') {
      // The escape is stepped over whole, so the quote in `\"` does not end the string.
      i = scan_escape(source, i, kind);
    } else {
      check_plain_char(source, i, kind, false);
      i += char_size(source, i);
    }
  }
  fail(open, kind == QuotedKind::ByteStr ? "unterminated double quote byte string"
             : kind == QuotedKind::CStr  ? "unterminated C string"
                                         : "unterminated double quote string");
}

// Finds the closing quote the way the compiler does, so that a quote that is
// not closed on its line does not swallow the rest of the file.
std::size_t find_char_end(std::string_view source, std::size_t open) {
  std::size_t i = open + 1;
  // Takes a one-byte body at once, which lets `'/'` through before the slash test below. It also
  // gives `'''` a body, so the caller can say that the quote must be escaped. A backslash is left
  // to the loop, because in `'\''` the second quote is part of the escape.
  if (i + 1 < source.size() && source[i + 1] == '\'' && source[i] != '\\') return i + 2;
  while (i < source.size()) {
    const char c = source[i];
    if (c == '\'') return i + 1;
    // A slash may begin a comment and a line end usually means a forgotten quote, so the search
    // gives up at either. A line end directly before a quote is let through.
    if (c == '/') break;
    if (c == '\n' && !(i + 1 < source.size() && source[i + 1] == '\'')) break;
    if (c == '\\') {
      // Jumps over the escaped character too. For a backslash at the very end char_size gives 0,
      // and the minimum keeps `i` within the source.
      i = std::min(source.size(), i + 1 + char_size(source, i + 1));
    } else {
      i += char_size(source, i);
    }
  }
  return std::string_view::npos;
}

// Works in two steps: the closing quote is located first, then one character or escape is scanned
// from the front. The literal is accepted only if both meet.
std::size_t scan_char_body(std::string_view source, std::size_t open, QuotedKind kind) {
  const std::size_t end = find_char_end(source, open);
  if (end == std::string_view::npos) {
    fail(open, kind == QuotedKind::Byte ? "unterminated byte constant"
                                        : "unterminated character literal");
  }
  const std::size_t body = open + 1;
  const std::size_t close = end - 1;
  if (body == close) {
    fail(open,
         kind == QuotedKind::Byte ? "empty byte literal" : "empty character literal");
  }
  std::size_t after;
  if (source[body] == '\\') {
    after = scan_escape(source, body, kind);
  } else {
    const char c = source[body];
    if (c == '\'' || c == '\n' || c == '\r' || c == '\t') {
      fail(body, "character constant must be escaped");
    }
    check_plain_char(source, body, kind, false);
    after = body + char_size(source, body);
  }
  // In `'ab'` starting at offset 0 the closing quote is at 3 but the first character ends at 2, so
  // the body is too long.
  if (after != close) {
    fail(open, kind == QuotedKind::Byte
                   ? "byte literal may only contain one byte"
                   : "character literal may only contain one codepoint");
  }
  return end;
}

}  // namespace

std::size_t scan_ident_continue(std::string_view source, std::size_t at) {
  while (at < source.size()) {
    const DecodedChar c = decode_at(source, at);
    if (!is_ident_continue(c.value)) break;
    at += c.size;
  }
  return at;
}

std::size_t scan_number(std::string_view source, std::size_t at) {
  const std::size_t start = at;
  int base = 10;
  bool any = true;
  std::size_t i = at + 1;
  if (source[at] == '0' && i < source.size()) {
    const char marker = source[i];
    if (marker == 'b' || marker == 'o' || marker == 'x') {
      base = marker == 'b' ? 2 : marker == 'o' ? 8 : 16;
      i = eat_digits(source, i + 1, base == 16, any);
      if (!any) fail(start, "no valid digits found for number");
      // Hex needs no such check, as eat_digits was already told to accept just hex digits.
      if (base != 16) check_digits_of_base(source, start + 2, i, base);
    } else {
      i = eat_digits(source, i, false, any);
    }
  } else {
    i = eat_digits(source, i, false, any);
  }
  bool is_float = false;
  const char32_t next = char_at(source, i);
  const char32_t after_next = char_at(source, i + char_size(source, i));
  // The dot belongs to the number unless another dot or an identifier follows: `1.` and `1.5` are
  // floats, while `1..2` and `1.max` end after the `1`, leaving a range or a method call.
  if (next == '.' && after_next != '.' && !is_ident_start(after_next)) {
    is_float = true;
    ++i;
    if (is_digit(char_at(source, i))) {
      i = eat_digits(source, i, false, any);
      if (char_at(source, i) == 'e' || char_at(source, i) == 'E') {
        i = eat_exponent(source, i + 1);
      }
    }
  } else if (base != 16 && (next == 'e' || next == 'E')) {
    is_float = true;
    i = eat_exponent(source, i + 1);
  }
  // Raised after the float has been walked, so `0o7.5` is reported from its start as one literal.
  // In hex `e` is a digit and was eaten above, which keeps `0x1e` an integer.
  if (is_float && base != 10) {
    fail(start, base == 16  ? "hexadecimal float literal is not supported"
                : base == 8 ? "octal float literal is not supported"
                            : "binary float literal is not supported");
  }
  return scan_suffix(source, i);
}

std::size_t scan_quoted(std::string_view source, std::size_t at, QuotedKind kind) {
  const std::size_t end = kind == QuotedKind::Char || kind == QuotedKind::Byte
                              ? scan_char_body(source, at, kind)
                              : scan_string_body(source, at, kind);
  return scan_suffix(source, end);
}

std::size_t scan_raw(std::string_view source, std::size_t at, QuotedKind kind) {
  const std::size_t start = at;
  std::size_t hashes = 0;
  while (at < source.size() && source[at] == '#') {
    ++hashes;
    ++at;
  }
  if (at >= source.size() || source[at] != '"') {
    fail(at, "found invalid character; only `#` is allowed in raw string delimitation");
  }
  // Tested once the quote is found, so a long run of `#` without a quote gets the delimiter error
  // above instead.
  if (hashes > kMaxRawHashes) {
    fail(start,
         "too many `#` symbols: raw strings may be delimited by up to 255 `#` symbols");
  }
  for (std::size_t i = at + 1; i < source.size();) {
    // The quote closes the string only with as many `#` after it as before it: in `r##"a"#b"##`
    // the second quote is followed by `#b` and is passed over. substr clips at the end of the
    // source and a short tail could look like a match, so the length test is needed as well.
    if (source[i] == '"' &&
        source.substr(i + 1, hashes).find_first_not_of('#') == std::string_view::npos &&
        i + 1 + hashes <= source.size()) {
      return scan_suffix(source, i + 1 + hashes);
    }
    check_plain_char(source, i, kind, true);
    i += char_size(source, i);
  }
  fail(start, "unterminated raw string");
}

}  // namespace quillon::lexer
