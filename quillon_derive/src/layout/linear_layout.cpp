#include "layout/linear_layout.h"

#include "base/vocabulary.h"
#include "impls/type_length.h"

namespace quillon {
namespace {

void usize_array_type(TokenStream& out, std::uint32_t size) {
  const std::size_t array = out.open_group(Delimiter::Bracket);
  out.code("::quillon::usize;").unsuffixed_literal(size);
  out.close_group(array);
}

void declare(TokenStream& out, StringView name, std::uint32_t size) {
  out.ident("const").ident(name).punct(':');
  usize_array_type(out, size);
  out.punct(';');
}

void define(TokenStream& out, StringView name, std::uint32_t size) {
  out.ident("const").ident(name).punct(':');
  usize_array_type(out, size);
  out.punct('=');
}

void bind(TokenStream& out, const Token& local, const FreshNames& names,
          StringView array) {
  out.code("let").append(local).code("= &<Self as").append(names.layout_trait);
  out.code(">::").ident(array).punct(';');
}

// `«array»[«index»]`, or `«array»[«index» + 1]` for the next one.
void indexed(TokenStream& out, const Token& array, const Token& index,
             bool next = false) {
  const std::size_t at = out.append(array).open_group(Delimiter::Bracket);
  out.append(index);
  if (next) out.code("+ 1");
  out.close_group(at);
}

// `«local» += 1;`
void step(TokenStream& out, const Token& local) {
  out.append(local);
  compound_assign(out, '+');
  out.code("1;");
}

void zeros(TokenStream& out, std::uint32_t size) {
  const std::size_t array = out.open_group(Delimiter::Bracket);
  out.code("0;").unsuffixed_literal(size);
  out.close_group(array);
}

void layout_array(TokenStream& out, const FreshNames& names, StringView array) {
  out.code("<Self as").append(names.layout_trait).code(">::").ident(array);
}

}  // namespace

void compound_assign(TokenStream& out, char op) {
  out.punct(op, Spacing::Joint).punct('=');
}

void array_element(TokenStream& out, const Token& array, const Token& index) {
  const std::size_t at = out.append(array).open_group(Delimiter::Bracket);
  out.append(index);
  out.close_group(at);
}

void array_element(TokenStream& out, const Token& array, std::uint32_t index) {
  const std::size_t at = out.append(array).open_group(Delimiter::Bracket);
  out.unsuffixed_literal(index);
  out.close_group(at);
}

std::uint32_t LinearLayout::add_variant() {
  first_fields_.unsuffixed_literal(fields_).punct(',');
  return variants_++;
}

std::uint32_t LinearLayout::add_field(TypeTokens type) {
  if (fields_ == UINT32_MAX) internal_error("too many fields");
  lengths_.append(type_length(type)).punct(',');
  return fields_++;
}

TokenStream LinearLayout::declarations() const {
  TokenStream out;
  declare(out, "FIRST_FIELDS", variants_ + 1);
  declare(out, "LENGTHS", fields_);
  declare(out, "WEIGHTS", fields_);
  declare(out, "STARTS", variants_ + 1);
  return out;
}

// The loops walk the fields variant by variant: a field's weight is the
// product of the lengths before it in its variant, and a variant's size the
// product of all of its lengths. Overflow stops the compiler, as it does
// for the sums and products of the small form.
TokenStream LinearLayout::items(const FreshNames& names) const {
  TokenStream out;
  out.reserve(lengths_.size() + first_fields_.size() + 160);
  define(out, "FIRST_FIELDS", variants_ + 1);
  const std::size_t first_fields = out.open_group(Delimiter::Bracket);
  out.append(first_fields_).unsuffixed_literal(fields_);
  out.close_group(first_fields);
  out.punct(';');

  define(out, "LENGTHS", fields_);
  out.group(Delimiter::Bracket, lengths_).punct(';');

  const auto walk = [&](TokenStream& body, auto&& per_field, auto&& per_variant) {
    body.code("let").append(names.first).punct('=');
    layout_array(body, names, "FIRST_FIELDS");
    body.code("; let").append(names.lengths).punct('=');
    layout_array(body, names, "LENGTHS");
    body.code("; let mut").append(names.variant).code("= 0; while").append(names.variant);
    body.punct('<').unsuffixed_literal(variants_);
    const std::size_t outer = body.open_group(Delimiter::Brace);
    body.code("let mut").append(names.product).code("= 1; let mut").append(names.slot);
    body.punct('=');
    indexed(body, names.first, names.variant);
    body.code("; while").append(names.slot).punct('<');
    indexed(body, names.first, names.variant, /*next=*/true);
    const std::size_t inner = body.open_group(Delimiter::Brace);
    per_field(body);
    body.append(names.product);
    compound_assign(body, '*');
    indexed(body, names.lengths, names.slot);
    body.punct(';');
    step(body, names.slot);
    body.close_group(inner);
    per_variant(body);
    step(body, names.variant);
    body.close_group(outer);
  };

  define(out, "WEIGHTS", fields_);
  const std::size_t weights = out.open_group(Delimiter::Brace);
  out.code("let mut").append(names.weights).punct('=');
  zeros(out, fields_);
  out.punct(';');
  walk(
      out,
      [&](TokenStream& inner) {
        indexed(inner, names.weights, names.slot);
        inner.punct('=').append(names.product).punct(';');
      },
      [](TokenStream&) {});
  out.append(names.weights);
  out.close_group(weights);
  out.punct(';');

  define(out, "STARTS", variants_ + 1);
  const std::size_t starts = out.open_group(Delimiter::Brace);
  out.code("let mut").append(names.starts).punct('=');
  zeros(out, variants_ + 1);
  out.punct(';');
  walk(
      out, [](TokenStream&) {},
      [&](TokenStream& outer) {
        indexed(outer, names.starts, names.variant, /*next=*/true);
        outer.punct('=');
        indexed(outer, names.starts, names.variant);
        outer.punct('+').append(names.product).punct(';');
      });
  out.append(names.starts);
  out.close_group(starts);
  out.punct(';');
  return out;
}

TokenStream LinearLayout::helpers(const FreshNames& names) {
  TokenStream out;
  const auto inline_fn = [&](const Token& name) {
    out.code("#[inline] fn").append(name).code("< T: ::quillon::Enum >");
  };
  const auto usize_param = [&](const Token& name) {
    out.append(name).code(": ::quillon::usize");
  };
  inline_fn(names.digit);
  std::size_t params = out.open_group(Delimiter::Parenthesis);
  out.append(names.value).code(": T,");
  usize_param(names.weight);
  out.close_group(params);
  std::size_t body = out.code("-> ::quillon::usize").open_group(Delimiter::Brace);
  out.append(names.weight).code("* ::quillon::Enum::into_usize");
  std::size_t arg = out.open_group(Delimiter::Parenthesis);
  out.append(names.value);
  out.close_group(arg);
  out.close_group(body);

  inline_fn(names.field);
  params = out.open_group(Delimiter::Parenthesis);
  usize_param(names.offset);
  out.punct(',');
  usize_param(names.weight);
  out.punct(',');
  usize_param(names.length);
  out.close_group(params);
  body = out.code("-> T").open_group(Delimiter::Brace);
  out.code("<T as ::quillon::Enum> ::from_usize");
  arg = out.open_group(Delimiter::Parenthesis);
  out.append(names.offset).punct('/').append(names.weight).punct('%');
  out.append(names.length);
  out.close_group(arg);
  out.close_group(body);
  return out;
}

TokenStream LinearLayout::length(const FreshNames& names) const {
  TokenStream out;
  layout_array(out, names, "STARTS");
  const std::size_t index = out.open_group(Delimiter::Bracket);
  out.unsuffixed_literal(variants_);
  out.close_group(index);
  return out;
}

void LinearLayout::bind_starts(TokenStream& out, const FreshNames& names) {
  bind(out, names.starts, names, "STARTS");
}

void LinearLayout::bind_weights(TokenStream& out, const FreshNames& names) {
  bind(out, names.weights, names, "WEIGHTS");
}

void LinearLayout::bind_lengths(TokenStream& out, const FreshNames& names) {
  bind(out, names.lengths, names, "LENGTHS");
}

}  // namespace quillon
