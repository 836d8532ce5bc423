// The linear form of a struct: the layout's arrays give every weight and
// length, and the index is a statement sequence, so that the output grows
// with the number of fields and nests no deeper for more.
#include "derive_struct/struct_generator.h"
#include "impls/trait_impls.h"
#include "layout/linear_layout.h"
#include "layout/mixed_radix.h"

namespace quillon {
namespace derive_struct {

TokenStream generate_linear(const DerivedType& type, const StructData& data,
                            const FreshNames& names) {
  const Fields& fields = data.fields;
  if (fields.list.empty()) return StructGenerator::from_fields(fields).finish(type);

  LinearLayout layout;
  TokenStream base;
  base.usize_literal(0);
  TokenStream dividend;
  dividend.ident("value");
  LinearRadix radix(layout, names, base, quillon::move(dividend));
  for (const Field& field : fields.list) {
    TokenStream read;
    read.code("self.").append(field.member);
    radix.add_field(read.tokens(), field);
  }

  return trait_impls_with_layout(
      type, names.layout_trait, layout.declarations(), layout.items(names),
      LinearLayout::helpers(names), layout.length(names),
      [&](TokenStream& body) {
        LinearLayout::bind_weights(body, names);
        LinearLayout::bind_lengths(body, names);
        body.ident("Self").group(fields.delimiter(), radix.inits());
      },
      [&](TokenStream& body) {
        LinearLayout::bind_weights(body, names);
        body.append(radix.index());
      });
}

}  // namespace derive_struct
}  // namespace quillon
