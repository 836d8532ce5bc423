// The small form's generator of a struct, which numbers its values in mixed
// radix over its fields: the first field is the least significant digit, and
// a field's weight is the product of the lengths of the fields before it. A
// struct without fields has one value. The entry reaches it through
// derive_struct/derive_struct.h; its pieces are here for struct_small.cpp,
// struct_linear.cpp and the tests.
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
  // Named or unnamed fields, even none: the style of `fields` decides how a
  // field is reached and initialised, the operand order of the running
  // product and the constructor's delimiter.
  static StructGenerator from_field_list(const Fields& fields, Span<const Token> runtime);
  // The two styles' names for it.
  static StructGenerator from_named_fields(const Fields& fields,
                                           Span<const Token> runtime) {
    return from_field_list(fields, runtime);
  }
  static StructGenerator from_unnamed_fields(const Fields& fields,
                                             Span<const Token> runtime) {
    return from_field_list(fields, runtime);
  }

  // The impls for the struct `type`.
  TokenStream finish(const DerivedType& type) const;
};

}  // namespace quillon
