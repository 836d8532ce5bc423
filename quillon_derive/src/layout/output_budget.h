// Whether a definition keeps the small form, decided from the parsed model
// before anything is generated. The small form writes each variant's start
// and each field's weight out as sums and products of the types' lengths,
// so its size grows with the square of the number of variants with fields
// (of fields, for a struct), and it nests as deep as the number of variants;
// rustc's cost grows faster still, and it overflowed its stack on groups
// nested 600 to 1,000 deep. The budget bounds both well inside what rustc handles
// at about the cost of the linear form; README.md gives the measurements.
#pragma once

#include <cstddef>
#include <cstdint>

#include "parse/definition.h"

namespace quillon {

struct SmallFormEstimate {
  std::uint64_t tokens = 0;   // token trees of the small form's output
  std::uint64_t nesting = 0;  // the deepest nesting of groups and operators
  std::uint64_t chain = 0;    // the `else if`s of `from_usize`
};

SmallFormEstimate estimate_small_form(const Data& data);

// The small form is kept while its output stays within
// `tokens_per_input_token` times the input plus `token_allowance`, nests no
// deeper than `nesting_limit` and chains no more than `chain_limit` `else
// if`s. rustc overflowed its stack on groups nested between 600 and 1,000
// deep and on chains between 10,000 and 20,000 long; past the size limit the
// small form took more than about 0.1 s longer to build than the linear one.
struct OutputBudget {
  static constexpr std::uint64_t tokens_per_input_token = 16;
  static constexpr std::uint64_t token_allowance = 32768;
  static constexpr std::uint64_t nesting_limit = 128;
  static constexpr std::uint64_t chain_limit = 1024;

  static bool admits(const SmallFormEstimate& estimate, std::size_t input_tokens);
};

}  // namespace quillon
