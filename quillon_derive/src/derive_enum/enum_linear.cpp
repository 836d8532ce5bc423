// The linear form of an enum: the variants' start indices computed by the
// compiler, flat `match`es, and the runtime's search for the variant of an
// index and its digits, so that the output grows with the input and nests
// no deeper for more variants or fields.
#include "derive_enum/derive_enum.h"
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

// `«Name»::«variant»`: through the type's name, which the compiler resolves
// by a table lookup, rather than `Self::`, which it resolves by a search of
// the variants, slow for thousands of them.
void variant_path(TokenStream& out, const DerivedType& type, const Variant& variant) {
  out.append(type.name).code("::").append(variant.name);
}

// `«Name»::«variant»`, with `{}` or `()` when it is declared so.
void fieldless_path(TokenStream& out, const DerivedType& type, const Variant& variant) {
  variant_path(out, type, variant);
  if (variant.fields.style != FieldsStyle::Unit) {
    out.group(variant.fields.delimiter(), TokenStream{});
  }
}

// `_ => ::quillon::out_of_bounds(),`: every index from `LENGTH` on.
void fallback_arm(TokenStream& arms, const DerivedType& type) {
  arms.code("_ =>").append(type.runtime).code("::out_of_bounds(),");
}

// A `match` of more than this many arms of integers costs rustc time that
// grows with the square of their number: larger ones are split.
constexpr std::uint32_t match_chunk = 256;

// Writes the arm of the `number`-th variant, counted from 0 in its chunk:
// `«number» => «construction»,`.
using ArmWriter = void (*)(TokenStream& arms, const DerivedType& type,
                           const Variant& variant, std::uint32_t number);

// `match «scrutinee» { «arms», _ => out_of_bounds() }` over `variants`.
void match_arms(TokenStream& out, const DerivedType& type, Span<const Variant> variants,
                const TokenStream& scrutinee, ArmWriter write_arm) {
  const std::size_t arms =
      out.ident("match").append(scrutinee).open_group(Delimiter::Brace);
  std::uint32_t number = 0;
  for (const Variant& variant : variants) write_arm(out, type, variant, number++);
  fallback_arm(out, type);
  out.close_group(arms);
}

// The `match` that picks the variant numbered `«number»` (`value`, or
// `value.variant`): one `match`, or for more variants than a chunk, a
// `match` on the number's chunk whose arms match the number in it.
void match_variant(TokenStream& body, const DerivedType& type, const EnumData& data,
                   StringView number, ArmWriter write_arm) {
  const Span<const Variant> variants{data.variants.data(), data.variants.size()};
  TokenStream scrutinee;
  scrutinee.code(number);
  if (variants.size() <= match_chunk) {
    return match_arms(body, type, variants, scrutinee, write_arm);
  }
  scrutinee.punct('%').unsuffixed_literal(match_chunk);
  const std::size_t chunks = body.ident("match")
                                 .code(number)
                                 .punct('/')
                                 .unsuffixed_literal(match_chunk)
                                 .open_group(Delimiter::Brace);
  for (std::uint32_t chunk = 0; chunk * std::size_t{match_chunk} < variants.size();
       ++chunk) {
    const std::size_t first = chunk * std::size_t{match_chunk};
    const std::size_t count =
        variants.size() - first < match_chunk ? variants.size() - first : match_chunk;
    body.unsuffixed_literal(chunk).code("=>");
    match_arms(body, type, variants.subspan(first, count), scrutinee, write_arm);
    body.punct(',');
  }
  fallback_arm(body, type);
  body.close_group(chunks);
}

// `«number» => «Name»::«variant»,`
void unit_arm(TokenStream& arms, const DerivedType& type, const Variant& variant,
              std::uint32_t number) {
  arms.unsuffixed_literal(number).code("=>");
  fieldless_path(arms, type, variant);
  arms.punct(',');
}

bool has_discriminants(const EnumData& data) {
  for (const Variant& variant : data.variants) {
    if (variant.has_discriminant) return true;
  }
  return false;
}

// Without fields a variant's index is its position, which is its
// discriminant when none is written: `self as usize`, for a type known to
// be `Copy`; a type that implements `Drop` cannot be cast, so any other
// takes the `match`, which the optimiser turns into the same code.
void unit_into_usize(TokenStream& body, const DerivedType& type, const EnumData& data) {
  if (!data.variants.empty() && !has_discriminants(data) && type.derives_copy) {
    body.code("self as").append(type.runtime).code("::usize");
    return;
  }
  const std::size_t arms = body.code("match self").open_group(Delimiter::Brace);
  std::uint32_t position = 0;
  for (const Variant& variant : data.variants) {
    fieldless_path(body, type, variant);
    body.code("=>").unsuffixed_literal(position++).punct(',');
  }
  body.close_group(arms);
}

TokenStream unit_variants(const DerivedType& type, const EnumData& data) {
  TokenStream length;
  length.usize_literal(static_cast<std::uint32_t>(data.variants.size()));
  return trait_impls(
      type, length,
      [&](TokenStream& body) { match_variant(body, type, data, "value", unit_arm); },
      [&](TokenStream& body) { unit_into_usize(body, type, data); });
}

// `«number» => «Name»::«variant»(value.field(), ...),`: each field takes the
// next digit of the `Digits` bound to `value`.
void fielded_arm(TokenStream& arms, const DerivedType& type, const Variant& variant,
                 std::uint32_t number) {
  arms.unsuffixed_literal(number).code("=>");
  if (variant.fields.list.empty()) {
    fieldless_path(arms, type, variant);
  } else {
    variant_path(arms, type, variant);
    const std::size_t inits = arms.open_group(variant.fields.delimiter());
    append_linear_inits(arms, variant.fields);
    arms.close_group(inits);
  }
  arms.punct(',');
}

// `«Name»::«variant»(p0, ...) => ::quillon::__linear::index(«start», ...),`, or
// `«Name»::«variant» => «start»,` without fields.
void into_arm(TokenStream& arms, const DerivedType& type, std::uint32_t number,
              const Variant& variant, const LinearRadix& radix) {
  TokenStream start;
  variant_start(start, type.runtime.tokens(), number);
  if (variant.fields.list.empty()) {
    fieldless_path(arms, type, variant);
    arms.code("=>").append(start).punct(',');
    return;
  }
  variant_path(arms, type, variant);
  const std::size_t binds = arms.open_group(variant.fields.delimiter());
  for (const Field& field : variant.fields.list) arms.append(field.binding()).punct(',');
  arms.close_group(binds);
  arms.code("=>").append(radix.index(start)).punct(',');
}

// `let value = &mut ::quillon::__linear::Digits::locate(«starts», value);
// match value.variant { «arms» }`: through `&mut`, `value.field()` finds the
// inherent method before any trait's method of that name in scope.
void from_usize_by_variant(TokenStream& body, const DerivedType& type,
                           const EnumData& data) {
  body.code("let value = &mut");
  linear_item(body, type.runtime.tokens(), "Digits::locate");
  const std::size_t args = body.open_group(Delimiter::Parenthesis);
  starts_constant(body, type.runtime.tokens());
  body.punct(',')
      .code("<Self as")
      .append(type.runtime)
      .code("::__linear::Starts>::PLACES");
  body.code(", value");
  body.close_group(args);
  body.punct(';');
  match_variant(body, type, data, "value.variant", fielded_arm);
}

TokenStream fielded_variants(const DerivedType& type, const EnumData& data) {
  EnumStarts starts(type.runtime.tokens());
  TokenStream into_arms;
  for (const Variant& variant : data.variants) {
    LinearRadix radix(type.runtime.tokens());
    for (const Field& field : variant.fields.list) {
      const Token binding = field.binding();
      radix.add_field({&binding, 1}, field);
    }
    const std::uint32_t number = starts.add_variant(radix.size());
    into_arm(into_arms, type, number, variant, radix);
  }
  TokenStream length;
  variant_start(length, type.runtime.tokens(), starts.variant_count());
  // One `match` of at most `match_chunk` variants is small enough to inline
  // at every call; past it, the code at each call would grow with the enum.
  const FromUsizeInlining inlining = data.variants.size() <= match_chunk
                                         ? FromUsizeInlining::Always
                                         : FromUsizeInlining::Hint;
  // A generic enum's length cannot size the table.
  const TokenStream places =
      type.generics.empty() && data.variants.size() >= places_min_variants
          ? places_value(type.name, type.runtime.tokens())
          : TokenStream{};
  return linear_trait_impls(
      type, starts.value(), places, length, inlining,
      [&](TokenStream& body) { from_usize_by_variant(body, type, data); },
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
