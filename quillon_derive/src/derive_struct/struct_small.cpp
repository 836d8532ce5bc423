// The small form of a struct: each field's weight spelled out as the product
// of the lengths of the fields before it. Kept for structs of a few fields
// (entry/output_budget.h).
#include "derive_struct/derive_struct.h"
#include "derive_struct/struct_generator.h"
#include "impls/trait_impls.h"
#include "layout/mixed_radix.h"

namespace quillon {

// Named and unnamed fields differ in how a field is addressed and
// initialised (by its `member`), the operand order of the running product and
// the constructor's delimiter.
StructGenerator StructGenerator::from_field_list(const Fields& fields,
                                                 Span<const Token> runtime) {
  TokenStream base;
  base.usize_literal(0);
  TokenStream dividend;
  dividend.ident("value");
  const bool named = fields.style == FieldsStyle::Named;
  SmallFormRadix radix(base, quillon::move(dividend), /*length_first=*/named,
                       fields.list.size(), runtime);
  for (const Field& field : fields.list) {
    TokenStream read;
    read.code("self.").append(field.member);
    radix.add_field(read.tokens(), field);
  }
  StructGenerator generator;
  generator.length = radix.size();
  generator.from_usize.ident("Self").group(fields.delimiter(), radix.inits());
  generator.into_usize = radix.index();
  return generator;
}

StructGenerator StructGenerator::from_fields(const Fields& fields,
                                             Span<const Token> runtime) {
  switch (fields.style) {
    case FieldsStyle::Named:
    case FieldsStyle::Unnamed:
      return from_field_list(fields, runtime);
    case FieldsStyle::Unit:
      break;
  }
  return from_unit_fields();
}

StructGenerator StructGenerator::from_unit_fields() {
  StructGenerator generator;
  generator.length.usize_literal(1);
  generator.from_usize.ident("Self");
  generator.into_usize.usize_literal(0);
  return generator;
}

TokenStream StructGenerator::finish(const DerivedType& type) const {
  return trait_impls(
      type, length, [&](TokenStream& body) { body.append(from_usize); },
      [&](TokenStream& body) { body.append(into_usize); });
}

namespace derive_struct {

TokenStream generate(const DerivedType& type, const StructData& data) {
  return StructGenerator::from_fields(data.fields, type.runtime.tokens()).finish(type);
}

}  // namespace derive_struct
}  // namespace quillon
