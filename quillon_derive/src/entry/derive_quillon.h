// The derive entry: one definition's tokens in, the two impls out.
#pragma once

#include "base/vocabulary.h"
#include "tokens/token.h"
#include "tokens/token_stream.h"

namespace quillon {

// The expansion cannot go on: `message` is the text the compiler reports.
struct DeriveFailure {
  String message;
  // Set for a definition the compiler accepts and the derive refuses (a
  // misused `#[quillon(...)]`): the message is about the input's tokens from
  // the one of span `first` to the one of span `last`, and the user sees it
  // there as a compile error (`compile_error_at`). Otherwise the derive
  // fails as a whole, with the message framed as a parser's unwrapped error.
  bool located = false;
  SpanId first = call_site;
  SpanId last = call_site;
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

// `compile_error! { «literal» }` for a located failure, where `literal` is
// its message as a Rust string (`string_literal`) and outlives the stream.
// The compiler shows the error from the macro's name to the end of its
// group, so the name carries the first token's span and the group the last
// one's. Unqualified, as the union's error: the compiler's own macro is
// found so in every edition and under `#![no_implicit_prelude]`, where
// `::core::compile_error!` is not in 2015.
TokenStream compile_error_at(const DeriveFailure& failure, StringView literal);

}  // namespace quillon
