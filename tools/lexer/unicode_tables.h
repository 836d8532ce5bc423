// Code point classes of the Rust lexer, generated from the Unicode data.
#pragma once

namespace quillon::lexer {

// Identifiers: XID_Start (without `_`, which the lexer adds) and XID_Continue.
bool is_xid_start(char32_t cp);
bool is_xid_continue(char32_t cp);

// True when `char::escape_debug` writes the code point as `\u{..}`:
// grapheme-extending or not printable.
bool needs_unicode_escape(char32_t cp);

}  // namespace quillon::lexer
