#include "layout/linear_layout.h"

#include "base/vocabulary.h"
#include "lib/type_length.h"

namespace quillon {
namespace {

void usize_array_type(TokenStream& out, std::uint32_t size) {
  out.group(Delimiter::Bracket, [&](TokenStream& array) {
    array.code("::quillon::usize;").unsuffixed_literal(size);
  });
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
  out.append(array).group(Delimiter::Bracket, [&](TokenStream& at) {
    at.append(index);
    if (next) at.code("+ 1");
  });
}

// `«local» += 1;`
void step(TokenStream& out, const Token& local) {
  out.append(local);
  compound_assign(out, '+');
  out.code("1;");
}

void zeros(TokenStream& out, std::uint32_t size) {
  out.group(Delimiter::Bracket,
            [&](TokenStream& array) { array.code("0;").unsuffixed_literal(size); });
}

void layout_array(TokenStream& out, const FreshNames& names, StringView array) {
  out.code("<Self as").append(names.layout_trait).code(">::").ident(array);
}

}  // namespace

void compound_assign(TokenStream& out, char op) {
  out.punct(op, Spacing::Joint).punct('=');
}

void array_element(TokenStream& out, const Token& array, const Token& index) {
  out.append(array).group(Delimiter::Bracket, [&](TokenStream& at) { at.append(index); });
}

void array_element(TokenStream& out, const Token& array, std::uint32_t index) {
  out.append(array).group(Delimiter::Bracket,
                          [&](TokenStream& at) { at.unsuffixed_literal(index); });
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
  out.group(Delimiter::Bracket, [&](TokenStream& array) {
    array.append(first_fields_).unsuffixed_literal(fields_);
  });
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
    body.group(Delimiter::Brace, [&](TokenStream& outer) {
      outer.code("let mut").append(names.product).code("= 1; let mut").append(names.slot);
      outer.punct('=');
      indexed(outer, names.first, names.variant);
      outer.code("; while").append(names.slot).punct('<');
      indexed(outer, names.first, names.variant, /*next=*/true);
      outer.group(Delimiter::Brace, [&](TokenStream& inner) {
        per_field(inner);
        inner.append(names.product);
        compound_assign(inner, '*');
        indexed(inner, names.lengths, names.slot);
        inner.punct(';');
        step(inner, names.slot);
      });
      per_variant(outer);
      step(outer, names.variant);
    });
  };

  define(out, "WEIGHTS", fields_);
  out.group(Delimiter::Brace, [&](TokenStream& body) {
    body.code("let mut").append(names.weights).punct('=');
    zeros(body, fields_);
    body.punct(';');
    walk(
        body,
        [&](TokenStream& inner) {
          indexed(inner, names.weights, names.slot);
          inner.punct('=').append(names.product).punct(';');
        },
        [](TokenStream&) {});
    body.append(names.weights);
  });
  out.punct(';');

  define(out, "STARTS", variants_ + 1);
  out.group(Delimiter::Brace, [&](TokenStream& body) {
    body.code("let mut").append(names.starts).punct('=');
    zeros(body, variants_ + 1);
    body.punct(';');
    walk(
        body, [](TokenStream&) {},
        [&](TokenStream& outer) {
          indexed(outer, names.starts, names.variant, /*next=*/true);
          outer.punct('=');
          indexed(outer, names.starts, names.variant);
          outer.punct('+').append(names.product).punct(';');
        });
    body.append(names.starts);
  });
  out.punct(';');
  return out;
}

TokenStream LinearLayout::helpers(const FreshNames& names) {
  TokenStream out;
  const auto inline_fn = [&](const Token& name) {
    out.punct('#').group(Delimiter::Bracket,
                         [](TokenStream& attr) { attr.ident("inline"); });
    out.ident("fn").append(name).code("< T: ::quillon::Enum >");
  };
  const auto usize_param = [](TokenStream& params, const Token& name) {
    params.append(name).code(": ::quillon::usize");
  };
  inline_fn(names.digit);
  out.group(Delimiter::Parenthesis, [&](TokenStream& params) {
    params.append(names.value).code(": T,");
    usize_param(params, names.weight);
  });
  out.code("-> ::quillon::usize").group(Delimiter::Brace, [&](TokenStream& body) {
    body.append(names.weight).code("* ::quillon::Enum::into_usize");
    body.group(Delimiter::Parenthesis,
               [&](TokenStream& arg) { arg.append(names.value); });
  });
  inline_fn(names.field);
  out.group(Delimiter::Parenthesis, [&](TokenStream& params) {
    usize_param(params, names.offset);
    params.punct(',');
    usize_param(params, names.weight);
    params.punct(',');
    usize_param(params, names.length);
  });
  out.code("-> T").group(Delimiter::Brace, [&](TokenStream& body) {
    body.code("<T as ::quillon::Enum> ::from_usize");
    body.group(Delimiter::Parenthesis, [&](TokenStream& arg) {
      arg.append(names.offset).punct('/').append(names.weight).punct('%');
      arg.append(names.length);
    });
  });
  return out;
}

TokenStream LinearLayout::length(const FreshNames& names) const {
  TokenStream out;
  layout_array(out, names, "STARTS");
  out.group(Delimiter::Bracket,
            [&](TokenStream& index) { index.unsuffixed_literal(variants_); });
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
