/*
 * Turns the spelling of a string literal into the text it stands for. A plain quoted literal loses
 * its quotes and goes through one left-to-right pass that copies ordinary bytes and decodes
 * escapes, with numeric ones going through the hex parser. A raw literal is matched against its
 * own hash count and copied undecoded.
 */
#include "string_value.h"

#include <cstdint>

namespace quillon::lexer {
namespace {

void append_utf8(std::string& out, char32_t c) {
  const auto byte = [&](std::uint32_t b) { out += static_cast<char>(b); };
  if (c < 0x80) {
    byte(c);
  } else if (c < 0x800) {
    // U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
    byte(0xC0 | c >> 6);
    byte(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    byte(0xE0 | c >> 12);
    byte(0x80 | (c >> 6 & 0x3F));
    byte(0x80 | (c & 0x3F));
  } else {
    byte(0xF0 | c >> 18);
    byte(0x80 | (c >> 12 & 0x3F));
    byte(0x80 | (c >> 6 & 0x3F));
    byte(0x80 | (c & 0x3F));
  }
}

std::uint32_t hex_digits_value(std::string_view digits) {
  std::uint32_t value = 0;
  for (char d : digits) {
    if (d == '_') continue;
    // Setting bit 0x20 folds upper case to lower, so `F` and `f` both add 15.
    value = value * 16 +
            static_cast<std::uint32_t>(d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10);
  }
  return value;
}

// The body of a non-raw string, between its quotes.
std::string unescape(std::string_view body) {
  std::string out;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '\\') {
      out += body[i];
      continue;
    }
    const char kind = body[++i];
    switch (kind) {
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case '0':
        out += '\0';
        break;
      case 'x':
        out += static_cast<char>(hex_digits_value(body.substr(i + 1, 2)));
        i += 2;
        break;
      case 'u': {
        const std::size_t close = body.find('}', i);
        // `i` is on the `u`, so the digits start two further on, past the brace: in `u{41}`
        // counted from 0, `close` is 4 and the length is 2.
        append_utf8(out, hex_digits_value(body.substr(i + 2, close - i - 2)));
        i = close;
        break;
      }
      case '\n':
      case '\r':
        // A line continuation skips the line break and the next line's
        // leading whitespace.
        while (i + 1 < body.size() && (body[i + 1] == ' ' || body[i + 1] == '\t' ||
                                       body[i + 1] == '\n' || body[i + 1] == '\r')) {
          ++i;
        }
        break;
      default:
        out += kind;
        break;  // `\\`, `\'`, `\"`
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> string_literal_value(std::string_view literal) {
  if (literal.starts_with('"') && literal.size() >= 2 && literal.ends_with('"')) {
    return unescape(literal.substr(1, literal.size() - 2));
  }
  if (!literal.starts_with('r')) return std::nullopt;
  const std::size_t hashes = literal.find_first_not_of('#', 1) - 1;
  const std::size_t body = 1 + hashes + 1;
  if (body > literal.size() || literal[body - 1] != '"') return std::nullopt;
  const std::string closing = '"' + std::string(hashes, '#');
  // The length test keeps one quote from serving as both opener and closer, as in `r"`.
  if (literal.size() < body + closing.size() || !literal.ends_with(closing)) {
    return std::nullopt;
  }
  // For `r#"a"#` the size is 6, `body` is 3 and `closing` has 2 characters, which leaves the `a`.
  return std::string(literal.substr(body, literal.size() - body - closing.size()));
}

}  // namespace quillon::lexer
