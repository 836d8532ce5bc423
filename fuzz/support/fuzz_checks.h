// What the fuzzers assert about one input, shared with the test that replays
// their findings so that both check exactly the same things.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "abi/quillon_abi.h"
#include "tokens/token.h"

namespace quillon::fuzz {

// Decodes `bytes` as token trees (fuzz_tree_decoder.h), runs the derive
// entry on them and checks its result. Returns the first broken invariant,
// or an empty string.
std::string check_derive(std::span<const std::uint8_t> bytes);
// The same for tokens in hand, run with span k + 1 on token k, so that
// copies in the output can be traced back to their input token.
std::string check_derive_tokens(std::span<const Token> input);

// Lexes `bytes` as Rust source with the tools' lexer and, if it lexes, checks
// the derive entry on the tokens as `check_derive_tokens` does.
std::string check_source(std::span<const std::uint8_t> bytes);

// Decodes `bytes` as C interface records (fuzz_record_decoder.h), runs the
// exported derive and frees its result, checking both. Returns the first
// broken invariant, or an empty string.
std::string check_abi(std::span<const std::uint8_t> bytes);
// The same for records in hand.
std::string check_abi_records(const QuillonTokens& input);

}  // namespace quillon::fuzz
