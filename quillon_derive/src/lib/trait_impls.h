// The two impls every derived type gets, `::quillon::Enum` and
// `::quillon::EnumArray<V>`; enums and structs differ only in the length
// expression and in what the two method bodies hold.
#pragma once

#include "tokens/token_stream.h"

namespace quillon {

// `fill_from_usize` and `fill_into_usize` append the content of the bodies of
// `from_usize(value)` and `into_usize(self)`.
template <typename FillFromUsize, typename FillIntoUsize>
TokenStream trait_impls(const Token& name, const TokenStream& length,
                        FillFromUsize&& fill_from_usize,
                        FillIntoUsize&& fill_into_usize) {
  TokenStream out;
  out.reserve(2 * length.size() + 64);
  const auto automatically_derived = [](TokenStream& s) {
    s.punct('#').group(Delimiter::Bracket,
                       [](TokenStream& attr) { attr.ident("automatically_derived"); });
  };
  const auto inline_attribute = [](TokenStream& s) {
    s.punct('#').group(Delimiter::Bracket,
                       [](TokenStream& attr) { attr.ident("inline"); });
  };

  automatically_derived(out);
  out.code("impl ::quillon::Enum for").append(name);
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

  automatically_derived(out);
  out.code("impl<V> ::quillon::EnumArray<V> for").append(name);
  out.group(Delimiter::Brace, [&](TokenStream& body) {
    body.code("type Array =").group(Delimiter::Bracket, [&](TokenStream& array) {
      array.code("V;").append(length);
    });
    body.punct(';');
  });
  return out;
}

}  // namespace quillon
