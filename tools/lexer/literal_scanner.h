// Scanners for the literal tokens. Each takes the offset where the token's
// body starts and returns the offset just past the token (its suffix
// included), or throws `LexFailure` for a literal the compiler rejects.
#pragma once

#include <cstddef>
#include <string_view>

namespace quillon::lexer {

enum class QuotedKind { Str, ByteStr, CStr, Char, Byte };

// An identifier's remaining characters: `at` is just past its first one.
std::size_t scan_ident_continue(std::string_view source, std::size_t at);

// `at` is on the first digit.
std::size_t scan_number(std::string_view source, std::size_t at);

// `at` is on the opening quote (`"` or `'`); a prefix is already consumed.
std::size_t scan_quoted(std::string_view source, std::size_t at, QuotedKind kind);

// `at` is on the first `#` or on the `"` after the `r` of a raw string.
std::size_t scan_raw(std::string_view source, std::size_t at, QuotedKind kind);

}  // namespace quillon::lexer
