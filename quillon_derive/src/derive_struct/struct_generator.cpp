/*
 * Builds the three token pieces of a struct's numbering (its length, the constructor from `value`
 * and the index of `self`) and passes them to `trait_impls`. `generate` picks a builder by the
 * kind of fields: structs with fields share one body, where a `TemplateRadix` collects the fields
 * and then yields all three pieces, while a unit struct gets constants. `finish` only reads the
 * pieces, so they must be complete by then.
 */
#include "derive_struct/struct_generator.h"

#include "layout/mixed_radix.h"
#include "lib/trait_impls.h"

namespace quillon {
namespace {

// The two forms of a struct with fields differ in how a field is addressed
// and initialised (both in `RadixField`), the operand order of the running
// product and the constructor's delimiter.
StructGenerator from_radix_fields(const RadixFields& fields) {
  TokenStream base;
  base.usize_literal(0);
  TokenStream dividend;
  dividend.ident("value");
  const bool named = fields.delimiter == Delimiter::Brace;
  TemplateRadix radix(base, quillon::move(dividend), /*length_first=*/named,
                      fields.fields.size());
  // The order of the calls fixes the weights: with lengths 2 and 3 the size is 6, and digits 1 and
  // 2 give index 1 + 2 * 2 = 5.
  for (const RadixField& field : fields.fields) {
    TokenStream read;
    read.code("self.").append(field.member());
    radix.add_field(read.tokens(), field);
  }
  StructGenerator generator;
  generator.length = radix.size();
  generator.from_usize.ident("Self").group(fields.delimiter, radix.inits());
  generator.into_usize = radix.index();
  return generator;
}

}  // namespace

StructGenerator StructGenerator::from_fields(const Fields& fields) {
  if (const auto* named = get_if<NamedFields>(&fields)) return from_named_fields(*named);
  if (const auto* unnamed = get_if<UnnamedFields>(&fields)) {
    return from_unnamed_fields(*unnamed);
  }
  return from_unit_fields();
}

// The single value has index 0, so the constructor piece does not look at `value`.
StructGenerator StructGenerator::from_unit_fields() {
  StructGenerator generator;
  generator.length.usize_literal(1);
  generator.from_usize.ident("Self");
  generator.into_usize.usize_literal(0);
  return generator;
}

StructGenerator StructGenerator::from_named_fields(const NamedFields& fields) {
  return from_radix_fields(radix_fields(fields));
}

StructGenerator StructGenerator::from_unnamed_fields(const UnnamedFields& fields) {
  return from_radix_fields(radix_fields(fields));
}

TokenStream StructGenerator::finish(const DerivedType& type) const {
  return trait_impls(
      type, length, [&](TokenStream& body) { body.append(from_usize); },
      [&](TokenStream& body) { body.append(into_usize); });
}

namespace derive_struct {

TokenStream generate(const DerivedType& type, StructData data) {
  return StructGenerator::from_fields(data.fields).finish(type);
}

}  // namespace derive_struct
}  // namespace quillon
