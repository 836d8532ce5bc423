// Whether a definition keeps the small form, decided from the parsed model
// before anything is generated. The small form writes each variant's start
// and each field's weight out as sums and products of the types' lengths,
// so its size grows with the square of the number of variants with fields
// (of fields, for a struct), and it nests as deep as the number of variants;
// rustc's cost grows faster still, and it overflowed its stack on groups
// nested 600 to 1,000 deep. The budget bounds both well inside what rustc handles
// at about the cost of the linear form; bench/README.md gives the measurements.
#pragma once

#include <cstdint>

#include "parse/definition.h"

namespace quillon {

struct SmallFormEstimate {
  std::uint64_t tokens = 0;   // token trees of the small form's output
  std::uint64_t nesting = 0;  // the deepest nesting of groups and operators
  std::uint64_t chain = 0;    // the `else if`s of `from_usize`
};

SmallFormEstimate estimate_small_form(const Definition& definition);

// The small form is kept while its estimated output is at most `token_limit`
// token trees: within it (unit-only enums of up to 22 variants, structs of up
// to 4 fields, enums of 2 variants with a few fields) the small form builds in
// at most about 1.2 ms more per definition than the linear form, past it in 4
// to 630 ms more, measured on crates of 50 definitions (README.md). `nesting_limit` and
// `chain_limit` keep rustc's own limits, should the size limit ever rise: it
// overflowed its stack on groups nested between 600 and 1,000 deep and on
// chains between 10,000 and 20,000 long.
struct OutputBudget {
  static constexpr std::uint64_t token_limit = 600;
  static constexpr std::uint64_t nesting_limit = 128;
  static constexpr std::uint64_t chain_limit = 1024;

  static bool admits(const SmallFormEstimate& estimate);
};

}  // namespace quillon
