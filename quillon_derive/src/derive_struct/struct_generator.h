// Numbers the values of a struct in mixed radix over its fields: the first
// field is the least significant digit, and a field's weight is the product
// of the lengths of the fields before it. A struct without fields has one
// value.
#pragma once

#include "lib/fresh_names.h"
#include "parse/definition.h"
#include "tokens/token_stream.h"

namespace quillon {

struct StructGenerator {
  TokenStream length;      // the number of values
  TokenStream from_usize;  // the constructor built from `value`
  TokenStream into_usize;  // the index of `self`

  static StructGenerator from_fields(const Fields& fields);
  static StructGenerator from_unit_fields();
  static StructGenerator from_named_fields(const NamedFields& fields);
  static StructGenerator from_unnamed_fields(const UnnamedFields& fields);

  // Both impls for the struct `name`.
  TokenStream finish(const Token& name) const;
};

namespace derive_struct {

TokenStream generate(Token name, StructData data);
// The form for structs past the template's budget (lib/output_budget.h); a
// struct without fields keeps its small output.
TokenStream generate_linear(Token name, const StructData& data, const FreshNames& names);

}  // namespace derive_struct
}  // namespace quillon
