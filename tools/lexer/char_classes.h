// Which characters start and continue which Rust tokens.
#pragma once

#include <string_view>

#include "unicode_tables.h"

namespace quillon::lexer {

inline bool is_ident_start(char32_t cp) {
  if (cp < 0x80) {
    return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || cp == '_';
  }
  return is_xid_start(cp);
}

inline bool is_ident_continue(char32_t cp) {
  if (cp < 0x80) {
    return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') ||
           (cp >= '0' && cp <= '9') || cp == '_';
  }
  return is_xid_continue(cp);
}

// Pattern_White_Space, the whitespace of the language.
inline bool is_whitespace(char32_t cp) {
  switch (cp) {
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case ' ':
    case 0x85:
    case 0x200E:
    case 0x200F:
    case 0x2028:
    case 0x2029:
      return true;
    default:
      return false;
  }
}

// The characters of operators; each becomes one punctuation token.
inline bool is_punct_char(char32_t cp) {
  return cp < 0x80 && std::string_view(";,.@#~?:$=!<>-&|+*/^%").find(char(cp)) !=
                          std::string_view::npos;
}

inline bool is_digit(char32_t cp) { return cp >= '0' && cp <= '9'; }

inline bool is_hex_digit(char32_t cp) {
  return is_digit(cp) || (cp >= 'a' && cp <= 'f') || (cp >= 'A' && cp <= 'F');
}

}  // namespace quillon::lexer
