// The derive entry: one definition's tokens in, the two impls out.
#pragma once

#include "base/vocabulary.h"
#include "tokens/token.h"
#include "tokens/token_stream.h"

namespace quillon {

// The expansion cannot go on: `message` is the text the compiler reports.
struct DeriveFailure {
  String message;
};

using DeriveResult = OneOf<TokenStream, DeriveFailure>;

// `ByBudget` keeps the small form while entry/output_budget.h admits it. Tests
// and tools force a form with `Linear` or `Small` (the benchmarks build both
// forms of the same definitions to set the budget); the bridge never does.
enum class OutputForm { ByBudget, Linear, Small };

// The message of the `compile_error!` a union expands to, as the literal's
// source text.
inline constexpr StringView union_error_literal =
    "\"#[derive(Enum)] is only defined for enums and structs\"";

// Parses `input` and dispatches to the generator for its kind. A union gets a
// `compile_error!` as its normal result; only an input that does not parse
// fails. The output refers into `input`'s text. `input`'s groups must be well
// formed, as parse/parse_definition.h says.
DeriveResult derive_quillon(Span<const Token> input,
                            OutputForm form = OutputForm::ByBudget);

}  // namespace quillon
