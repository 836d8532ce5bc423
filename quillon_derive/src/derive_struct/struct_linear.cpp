// The linear form of a struct: the runtime multiplies the lengths, puts the
// digits together and takes `value` apart, so that the output grows with
// the number of fields and nests no deeper for more.
#include "derive_struct/derive_struct.h"
#include "derive_struct/struct_generator.h"
#include "impls/trait_impls.h"
#include "layout/linear_layout.h"
#include "layout/mixed_radix.h"

namespace quillon {
namespace derive_struct {
namespace {

// `let value = &mut ::quillon::__linear::Digits::new(value, <Self as
// ::quillon::Enum> ::LENGTH); Self { «inits» }`: a struct without values
// panics rather than divide by zero.
void from_usize_by_digits(TokenStream& body, const DerivedType& type,
                          const Fields& fields) {
  body.code("let value = &mut");
  linear_item(body, type.runtime.tokens(), "Digits::new");
  const std::size_t args = body.open_group(Delimiter::Parenthesis);
  body.code("value, <Self as").append(type.runtime).code("::Enum> ::LENGTH");
  body.close_group(args);
  body.punct(';').ident("Self");
  const std::size_t inits = body.open_group(fields.delimiter());
  append_linear_inits(body, fields);
  body.close_group(inits);
}

}  // namespace

TokenStream generate_linear(const DerivedType& type, const StructData& data) {
  if (data.fields.list.empty())
    return StructGenerator::from_fields(data.fields, type.runtime.tokens()).finish(type);

  LinearRadix radix(type.runtime.tokens());
  for (const Field& field : data.fields.list) {
    TokenStream read;
    read.code("self.").append(field.member);
    radix.add_field(read.tokens(), field);
  }
  TokenStream zero;
  zero.unsuffixed_literal(0);
  return linear_trait_impls(
      type, TokenStream{}, TokenStream{}, radix.size(), FromUsizeInlining::Hint,
      [&](TokenStream& body) { from_usize_by_digits(body, type, data.fields); },
      [&](TokenStream& body) { body.append(radix.index(zero)); });
}

}  // namespace derive_struct
}  // namespace quillon
