/*
 * Turns the text of a doc comment into a quoted Rust string literal. doc_literal decodes one
 * character at a time and appends either its escape or its original bytes, so text that needs no
 * escape is copied unchanged.
 */
#include "doc_comment.h"

#include "unicode_tables.h"
#include "utf8.h"

namespace quillon::lexer {
namespace {

void append_unicode_escape(std::string& out, char32_t cp) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u{";
  int shift = 20;
  while (shift > 0 && ((cp >> shift) & 0xF) == 0) shift -= 4;
  for (; shift >= 0; shift -= 4) out += kHex[(cp >> shift) & 0xF];
  out += '}';
}

void append_escaped(std::string& out, char32_t cp, std::string_view bytes) {
  switch (cp) {
    case '\0':
      out += "\\0";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '"':
      out += "\\\"";
      return;
    case '\'':
      out += "\\'";
      return;
    default:
      break;
  }
  if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && needs_unicode_escape(cp))) {
    append_unicode_escape(out, cp);
  } else {
    out += bytes;
  }
}

}  // namespace

std::string doc_literal(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const DecodedChar c = decode_at(text, i);
    // The carriage return of a CRLF pair is dropped, leaving `\n`; a lone one is written as `\r`.
    const bool crlf = c.value == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
    if (!crlf) append_escaped(out, c.value, text.substr(i, c.size));
    i += c.size;
  }
  out += '"';
  return out;
}

}  // namespace quillon::lexer
