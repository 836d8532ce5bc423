// Numbers the values of a struct in mixed radix over its fields: the first
// field is the least significant digit, and a field's weight is the product
// of the lengths of the fields before it. A struct without fields has one
// value.
#pragma once

#include "impls/derived_type.h"
#include "parse/definition.h"
#include "tokens/token_stream.h"

namespace quillon {

struct StructGenerator {
  TokenStream length;      // the number of values
  TokenStream from_usize;  // the constructor built from `value`
  TokenStream into_usize;  // the index of `self`

  // Dispatches on the style of the fields; `runtime` is the runtime crate's
  // path (`::quillon`).
  static StructGenerator from_fields(const Fields& fields, Span<const Token> runtime);
  static StructGenerator from_unit_fields();
  // One body under the two names: the style of `fields` decides how a field
  // is reached and initialised, the operand order of the running product
  // and the constructor's delimiter.
  static StructGenerator from_named_fields(const Fields& fields,
                                           Span<const Token> runtime);
  static StructGenerator from_unnamed_fields(const Fields& fields,
                                             Span<const Token> runtime);

  // The impls for the struct `type`.
  TokenStream finish(const DerivedType& type) const;
};

namespace derive_struct {

TokenStream generate(const DerivedType& type, StructData data);
// The form for structs past the small form's budget (layout/output_budget.h); a
// struct without fields keeps its small output.
TokenStream generate_linear(const DerivedType& type, const StructData& data);

}  // namespace derive_struct
}  // namespace quillon
