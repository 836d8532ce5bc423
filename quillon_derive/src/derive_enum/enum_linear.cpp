// The linear form of an enum: the variants' start indices computed by the
// compiler, flat `match`es, and the runtime's search for the variant of an
// index and its digits, so that the output grows with the input and nests
// no deeper for more variants or fields.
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

// `_ => ::quillon::out_of_bounds(),`: every index from `LENGTH` on.
void fallback_arm(TokenStream& arms) { arms.code("_ => ::quillon::out_of_bounds(),"); }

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

// `«number» => Self::«variant»(value.field(), ...),`, the last variant's arm
// `_ => ...`: `Digits::locate` names a variant with values or panics.
void from_arm(TokenStream& arms, std::uint32_t number, bool last, const Variant& variant,
              const LinearRadix& radix) {
  if (last) {
    arms.ident("_");
  } else {
    arms.unsuffixed_literal(number);
  }
  arms.code("=>");
  if (variant.fields.list.empty()) {
    fieldless_path(arms, variant);
  } else {
    arms.code("Self::")
        .append(variant.name)
        .group(variant.fields.delimiter(), radix.inits());
  }
  arms.punct(',');
}

// `Self::«variant»(p0, ...) => ::quillon::__linear::index(«start», &[...]),`,
// or `Self::«variant» => «start»,` without fields.
void into_arm(TokenStream& arms, std::uint32_t number, const Variant& variant,
              const LinearRadix& radix) {
  TokenStream start;
  variant_start(start, number);
  if (variant.fields.list.empty()) {
    fieldless_path(arms, variant);
    arms.code("=>").append(start).punct(',');
    return;
  }
  arms.code("Self::").append(variant.name);
  const std::size_t binds = arms.open_group(variant.fields.delimiter());
  for (const Field& field : variant.fields.list) arms.append(field.binding()).punct(',');
  arms.close_group(binds);
  arms.code("=>").append(radix.index(start)).punct(',');
}

// `let value = &mut ::quillon::__linear::Digits::locate(«starts», value);
// match value.variant { «arms» }`: through `&mut`, `value.field()` finds the
// inherent method before any trait's method of that name in scope.
void from_usize_by_variant(TokenStream& body, const TokenStream& arms) {
  body.code("let value = &mut");
  linear_item(body, "Digits::locate");
  body.group(Delimiter::Parenthesis, [](TokenStream& args) {
    starts_constant(args);
    args.code(", value");
  });
  body.code("; match value.variant").group(Delimiter::Brace, arms);
}

TokenStream fielded_variants(const DerivedType& type, const EnumData& data) {
  EnumStarts starts;
  TokenStream from_arms;
  TokenStream into_arms;
  for (const Variant& variant : data.variants) {
    LinearRadix radix;
    for (const Field& field : variant.fields.list) {
      const Token binding = field.binding();
      radix.add_field({&binding, 1}, field);
    }
    const std::uint32_t number = starts.add_variant(radix.lengths());
    from_arm(from_arms, number, number + 1 == data.variants.size(), variant, radix);
    into_arm(into_arms, number, variant, radix);
  }
  TokenStream length;
  variant_start(length, starts.variant_count());
  return linear_trait_impls(
      type, starts.value(), length,
      [&](TokenStream& body) { from_usize_by_variant(body, from_arms); },
      [&](TokenStream& body) {
        body.code("match self").group(Delimiter::Brace, into_arms);
      });
}

}  // namespace

namespace derive_enum {

TokenStream generate_linear(const DerivedType& type, const EnumData& data) {
  return has_fields(data) ? fielded_variants(type, data) : unit_variants(type, data);
}

}  // namespace derive_enum
}  // namespace quillon
