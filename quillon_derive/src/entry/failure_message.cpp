#include "entry/failure_message.h"

namespace quillon {
namespace {

void append_hex_escape(String& out, unsigned char ch) {
  constexpr StringView digits = "0123456789abcdef";
  out += "\\u{";
  if (ch >= 0x10) out += digits[ch >> 4];
  out += digits[ch & 0xf];
  out += '}';
}

// A string in the quoted form of Rust's `Debug`, for the ASCII range; other
// UTF-8 bytes pass through unchanged, as printable characters do there.
void append_debug_quoted(String& out, StringView text) {
  out += '"';
  for (const char ch : text) {
    switch (ch) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7f) {
          append_hex_escape(out, byte);
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

}  // namespace

String unwrap_failure_message(const ParseError& error) {
  String out = "called `Result::unwrap()` on an `Err` value: Error(";
  append_debug_quoted(out, error.message);
  out += ')';
  return out;
}

String string_literal(StringView text) {
  String out;
  append_debug_quoted(out, text);
  return out;
}

}  // namespace quillon
