// Whether a definition keeps the small form, decided from the parsed model
// before anything is generated. The small form writes each variant's start
// and each field's weight out as sums and products of the types' lengths,
// so its size grows with the square of the number of variants with fields
// (of fields, for a struct), and it nests as deep as the number of variants;
// rustc's cost grows faster still, and past a few thousand levels it
// overflows its stack. The budget bounds both well inside what rustc handles
// at about the cost of the linear form; README.md gives the measurements.
#pragma once

#include <cstddef>
#include <cstdint>

#include "parse/definition.h"

namespace quillon {

struct TemplateEstimate {
  std::uint64_t tokens = 0;  // token trees of the small form's output
  std::uint64_t depth = 0;   // the deepest nesting of groups, `else if`s or operators
};

TemplateEstimate estimate_template(const Data& data);

// The small form is kept while its output stays within
// `tokens_per_input_token` times the input plus `token_allowance`, and nests
// no deeper than `depth_limit`.
struct OutputBudget {
  static constexpr std::uint64_t tokens_per_input_token = 16;
  static constexpr std::uint64_t token_allowance = 16384;
  static constexpr std::uint64_t depth_limit = 128;

  static bool admits(const TemplateEstimate& estimate, std::size_t input_tokens);
};

}  // namespace quillon
