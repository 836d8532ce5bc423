// What the fuzzers assert about one input, shared with the test that replays
// their findings so that both check exactly the same things.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quillon::fuzz {

// Decodes `bytes` as token trees (fuzz_tree_decoder.h), runs the derive
// entry on them and checks its result. Returns the first broken invariant,
// or an empty string.
std::string check_derive(std::span<const std::uint8_t> bytes);

// Decodes `bytes` as C interface records (fuzz_record_decoder.h), runs the
// exported derive and frees its result, checking both. Returns the first
// broken invariant, or an empty string.
std::string check_abi(std::span<const std::uint8_t> bytes);

}  // namespace quillon::fuzz
