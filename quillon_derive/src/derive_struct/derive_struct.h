// What the entry calls to derive a struct: the small form or the linear form
// of its impls (entry/output_budget.h decides which). The small form's
// generator is in derive_struct/struct_generator.h.
#pragma once

#include "impls/derived_type.h"
#include "parse/definition.h"
#include "tokens/token_stream.h"

namespace quillon::derive_struct {

TokenStream generate(const DerivedType& type, const StructData& data);
// The form for structs past the small form's budget (entry/output_budget.h); a
// struct without fields keeps its small output.
TokenStream generate_linear(const DerivedType& type, const StructData& data);

}  // namespace quillon::derive_struct
