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

// `ByBudget` keeps the small form while layout/output_budget.h admits it; tests
// of the core force the linear form on small definitions with `Linear`.
enum class OutputForm { ByBudget, Linear };

// Parses `input` and dispatches to the generator for its kind. A union gets a
// `compile_error!` as its normal result; only an input that does not parse
// fails. The output refers into `input`'s text.
DeriveResult derive_quillon(Span<const Token> input,
                            OutputForm form = OutputForm::ByBudget);

}  // namespace quillon
