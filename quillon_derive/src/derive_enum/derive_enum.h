// What the entry calls to derive an enum: the small form or the linear form
// of its impls (entry/output_budget.h decides which). The generators' pieces
// are in derive_enum/enum_generator.h.
#pragma once

#include "impls/derived_type.h"
#include "parse/definition.h"
#include "tokens/token_stream.h"

namespace quillon::derive_enum {

TokenStream generate(const DerivedType& type, const EnumData& data);
// The form for enums past the small form's budget (entry/output_budget.h).
TokenStream generate_linear(const DerivedType& type, const EnumData& data);

}  // namespace quillon::derive_enum
