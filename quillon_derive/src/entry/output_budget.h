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

// The token trees of the small form's output for `definition`, estimated
// closely enough to decide.
std::uint64_t estimate_small_form(const Definition& definition);

// The small form is kept while its estimated output is at most `token_limit`
// token trees: within it (unit-only enums of up to 22 variants, structs of up
// to 4 fields, enums of 2 variants with a few fields) the small form builds in
// at most about 1.2 ms more per definition than the linear form, past it in 4
// to 630 ms more, measured on crates of 50 definitions (bench/README.md). It also
// keeps the small form far inside rustc's own limits, which need no check of
// their own: every variant and field costs at least 24 estimated tokens, and
// admitted definitions nest at most 17 groups deep and chain at most 22
// `else if`s (tests/core/entry/output_budget_test.cpp).
// The limit counts the `SetKey` impl, which both forms write alike for a
// generic type (a plain type has none), on top of those 600 tokens.
struct OutputBudget {
  static constexpr std::uint64_t set_key_tokens = 53;
  static constexpr std::uint64_t token_limit = 600 + set_key_tokens;

  static bool admits(std::uint64_t estimated_tokens) {
    return estimated_tokens <= token_limit;
  }
};

}  // namespace quillon
