// The two impls every derived type gets, `::quillon::Enum` and
// `::quillon::EnumArray<V>`; enums and structs differ only in the length
// expression and in what the two method bodies hold.
#pragma once

#include "lib/derived_type.h"
#include "tokens/token_stream.h"

namespace quillon {

// `fill_from_usize` and `fill_into_usize` append the content of the bodies of
// `from_usize(value)` and `into_usize(self)`.
template <typename FillFromUsize, typename FillIntoUsize>
TokenStream trait_impls(const DerivedType& type, const TokenStream& length,
                        FillFromUsize&& fill_from_usize,
                        FillIntoUsize&& fill_into_usize) {
  TokenStream out;
  out.reserve(2 * length.size() + 64);
  // Only the first impl holds the numbering's arithmetic.
  const auto automatically_derived = [&](TokenStream& s, bool with_numbering) {
    s.punct('#').group(Delimiter::Bracket,
                       [](TokenStream& attr) { attr.ident("automatically_derived"); });
    append_lint_allowances(s, type.allowed_lints, with_numbering);
  };
  const auto inline_attribute = [](TokenStream& s) {
    s.punct('#').group(Delimiter::Bracket,
                       [](TokenStream& attr) { attr.ident("inline"); });
  };

  automatically_derived(out, true);
  out.ident("impl");
  append_impl_params(out, type.generics);
  out.code("::quillon::Enum for").append(type.name);
  append_type_args(out, type.generics);
  append_where_clause(out, type);
  out.group(Delimiter::Brace, [&](TokenStream& body) {
    body.code("const LENGTH: ::quillon::usize =").append(length).punct(';');
    inline_attribute(body);
    body.code("fn from_usize").group(Delimiter::Parenthesis, [](TokenStream& params) {
      params.code("value: ::quillon::usize");
    });
    body.code("-> Self").group(Delimiter::Brace, fill_from_usize);
    inline_attribute(body);
    body.code("fn into_usize").group(Delimiter::Parenthesis, [](TokenStream& params) {
      params.ident("self");
    });
    body.code("-> ::quillon::usize").group(Delimiter::Brace, fill_into_usize);
  });

  // Stable Rust cannot size an array by a generic parameter's constant.
  if (!type.generics.empty()) return out;
  const Token& element = type.array_element;
  automatically_derived(out, false);
  out.code("impl<").append(element).code("> ::quillon::EnumArray<").append(element);
  out.code("> for").append(type.name);
  out.group(Delimiter::Brace, [&](TokenStream& body) {
    body.code("type Array =").group(Delimiter::Bracket, [&](TokenStream& array) {
      array.append(element).punct(';').append(length);
    });
    body.punct(';');
  });
  return out;
}

}  // namespace quillon
