// A compact, structure-aware byte format for token trees, so that a fuzzer's
// mutations stay token streams a derive could receive and reach deep into
// the parser instead of dying in the first check.
//
// Each byte is one step:
//   0x00-0x7f  an identifier from a fixed vocabulary (keywords, `Self`,
//              `self`, raw identifiers, common type and attribute names)
//   0x80-0xbf  a punctuation character (bits 1-5) with its spacing (bit 0)
//   0xc0-0xdf  a literal from a fixed vocabulary
//   0xe0-0xef  opens a group; bits 0-1 pick the delimiter, None included
//   0xf0-0xff  closes the innermost open group (ignored when none is open)
// Groups still open at the end are closed there. Token k of the stream gets
// span k + 1, so every input token has a span of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tokens/token.h"

namespace quillon::fuzz {

// Always well-formed: every group's content ends within its parent. Texts
// point into static storage.
std::vector<Token> decode_token_trees(std::span<const std::uint8_t> bytes);

// The bytes that decode to `tokens`' kinds, texts, characters, spacing and
// groups (spans are not kept), or nothing if a text is outside the
// vocabulary. For writing seeds and regression cases from Rust source.
std::optional<std::vector<std::uint8_t>> encode_token_trees(
    std::span<const Token> tokens);

}  // namespace quillon::fuzz
