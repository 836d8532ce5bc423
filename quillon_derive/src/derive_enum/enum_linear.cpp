// The linear form of an enum: flat `match`es, a binary search over the
// variants' start indices in `from_usize`, and the layout's arrays for every
// start, weight and length, so that the output grows with the input and
// nests no deeper for more variants or fields.
#include "derive_enum/enum_generator.h"
#include "impls/trait_impls.h"
#include "layout/linear_layout.h"
#include "layout/mixed_radix.h"

namespace quillon {
namespace {

bool has_fields(const EnumData& data) {
  for (const Variant& variant : data.variants) {
    if (!variant.fields.list.empty()) return true;
  }
  return false;
}

// `Self::«variant»`, with `{}` or `()` when it is declared so.
void fieldless_path(TokenStream& out, const Variant& variant) {
  out.code("Self::").append(variant.name);
  if (variant.fields.style != FieldsStyle::Unit) {
    out.group(variant.fields.delimiter(), TokenStream{});
  }
}

void out_of_bounds(TokenStream& out) { out.code("::quillon::out_of_bounds()"); }

// `_ => ::quillon::out_of_bounds(),`: every index from `LENGTH` on.
void fallback_arm(TokenStream& arms) {
  arms.code("_ =>");
  out_of_bounds(arms);
  arms.punct(',');
}

// Without fields a variant's index is its position: plain literals.
TokenStream unit_variants(const DerivedType& type, const EnumData& data) {
  TokenStream length;
  length.usize_literal(static_cast<std::uint32_t>(data.variants.size()));
  return trait_impls(
      type, length,
      [&](TokenStream& body) {
        const std::size_t arms = body.code("match value").open_group(Delimiter::Brace);
        std::uint32_t position = 0;
        for (const Variant& variant : data.variants) {
          body.unsuffixed_literal(position++).code("=>");
          fieldless_path(body, variant);
          body.punct(',');
        }
        fallback_arm(body);
        body.close_group(arms);
      },
      [&](TokenStream& body) {
        const std::size_t arms = body.code("match self").open_group(Delimiter::Brace);
        std::uint32_t position = 0;
        for (const Variant& variant : data.variants) {
          fieldless_path(body, variant);
          body.code("=>").unsuffixed_literal(position++).punct(',');
        }
        body.close_group(arms);
      });
}

// `value`'s variant: the last whose start is at most `value`. Empty variants
// share their start with the next one, so the search never ends on one.
void search_variant(TokenStream& out, const FreshNames& names, std::uint32_t variants) {
  const Token low = names.low, high = names.high, middle = names.middle;
  out.code("if value").punct('>', Spacing::Joint).punct('=');
  array_element(out, names.starts, variants);
  out.group(Delimiter::Brace, out_of_bounds);
  out.code("let mut").append(low).code("= 0; let mut").append(high).punct('=');
  out.unsuffixed_literal(variants).punct(';');
  out.ident("while").append(high).punct('-').append(low).punct('>').unsuffixed_literal(1);
  const std::size_t body = out.open_group(Delimiter::Brace);
  const std::size_t sum =
      out.code("let").append(middle).punct('=').open_group(Delimiter::Parenthesis);
  out.append(low).punct('+').append(high);
  out.close_group(sum);
  out.code("/ 2; if value <");
  array_element(out, names.starts, middle);
  const std::size_t then = out.open_group(Delimiter::Brace);
  out.append(high).punct('=').append(middle).punct(';');
  out.close_group(then);
  const std::size_t otherwise = out.ident("else").open_group(Delimiter::Brace);
  out.append(low).punct('=').append(middle).punct(';');
  out.close_group(otherwise);
  out.close_group(body);
  out.code("let").append(names.offset).code("= value -");
  array_element(out, names.starts, low);
  out.punct(';');
}

TokenStream fielded_variants(const DerivedType& type, const EnumData& data,
                             const FreshNames& names) {
  LinearLayout layout;
  TokenStream from_arms;
  TokenStream into_arms;
  TokenStream dividend;
  dividend.append(names.offset);
  for (const Variant& variant : data.variants) {
    const std::uint32_t number = layout.variant_count();
    TokenStream start;
    array_element(start, names.starts, number);
    from_arms.unsuffixed_literal(number).code("=> Self::").append(variant.name);
    into_arms.code("Self::").append(variant.name);
    const Fields& fields = variant.fields;
    if (fields.style == FieldsStyle::Unit) {
      layout.add_variant();
      from_arms.punct(',');
      into_arms.code("=>").append(start).punct(',');
      continue;
    }
    LinearRadix radix(layout, names, start, dividend);
    TokenStream binds;
    for (const Field& field : fields.list) {
      const Token binding = field.binding();
      radix.add_field({&binding, 1}, field);
      binds.append(binding).punct(',');
    }
    from_arms.group(fields.delimiter(), radix.inits()).punct(',');
    into_arms.group(fields.delimiter(), binds).code("=>");
    if (fields.list.empty()) {
      into_arms.append(start).punct(',');
    } else {
      into_arms.group(Delimiter::Brace, radix.index());
    }
  }
  fallback_arm(from_arms);

  return trait_impls_with_layout(
      type, names.layout_trait, layout.declarations(), layout.items(names),
      LinearLayout::helpers(names), layout.length(names),
      [&](TokenStream& body) {
        LinearLayout::bind_starts(body, names);
        LinearLayout::bind_weights(body, names);
        LinearLayout::bind_lengths(body, names);
        search_variant(body, names, layout.variant_count());
        body.code("match").append(names.low).group(Delimiter::Brace, from_arms);
      },
      [&](TokenStream& body) {
        LinearLayout::bind_starts(body, names);
        LinearLayout::bind_weights(body, names);
        body.code("match self").group(Delimiter::Brace, into_arms);
      });
}

}  // namespace

namespace derive_enum {

TokenStream generate_linear(const DerivedType& type, const EnumData& data,
                            const FreshNames& names) {
  return has_fields(data) ? fielded_variants(type, data, names)
                          : unit_variants(type, data);
}

}  // namespace derive_enum
}  // namespace quillon
