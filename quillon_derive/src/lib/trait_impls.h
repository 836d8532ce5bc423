// The two impls every derived type gets, `::quillon::Enum` and
// `::quillon::EnumArray<V>`; enums and structs differ only in the length
// expression and in what the two method bodies hold. The linear form puts
// them in a `const _: () = { ... };` block beside the impl of its helper
// trait. Every impl header of the output is written here.
#pragma once

#include "tokens/token_stream.h"

namespace quillon {

namespace impl_parts {

inline void automatically_derived(TokenStream& s) {
  s.punct('#').group(Delimiter::Bracket,
                     [](TokenStream& attr) { attr.ident("automatically_derived"); });
}

inline void inline_attribute(TokenStream& s) {
  s.punct('#').group(Delimiter::Bracket, [](TokenStream& attr) { attr.ident("inline"); });
}

template <typename FillFromUsize, typename FillIntoUsize>
void enum_impl(TokenStream& out, const Token& name, const TokenStream& length,
               FillFromUsize&& fill_from_usize, FillIntoUsize&& fill_into_usize) {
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
}

inline void array_impl(TokenStream& out, const Token& name, const TokenStream& length) {
  automatically_derived(out);
  out.code("impl<V> ::quillon::EnumArray<V> for").append(name);
  out.group(Delimiter::Brace, [&](TokenStream& body) {
    body.code("type Array =").group(Delimiter::Bracket, [&](TokenStream& array) {
      array.code("V;").append(length);
    });
    body.punct(';');
  });
}

}  // namespace impl_parts

// `fill_from_usize` and `fill_into_usize` append the content of the bodies of
// `from_usize(value)` and `into_usize(self)`.
template <typename FillFromUsize, typename FillIntoUsize>
TokenStream trait_impls(const Token& name, const TokenStream& length,
                        FillFromUsize&& fill_from_usize,
                        FillIntoUsize&& fill_into_usize) {
  TokenStream out;
  out.reserve(2 * length.size() + 64);
  impl_parts::enum_impl(out, name, length, fill_from_usize, fill_into_usize);
  impl_parts::array_impl(out, name, length);
  return out;
}

// The linear form: `trait «layout_trait» { «declarations» }` and its impl for
// the type with `items`, the `helpers`, then both impls, all inside one
// anonymous constant so that those names are seen nowhere else. `LENGTH` is `length`; the
// array's length names `LENGTH` through the type.
template <typename FillFromUsize, typename FillIntoUsize>
TokenStream trait_impls_with_layout(const Token& name, const Token& layout_trait,
                                    const TokenStream& declarations,
                                    const TokenStream& items, const TokenStream& helpers,
                                    const TokenStream& length,
                                    FillFromUsize&& fill_from_usize,
                                    FillIntoUsize&& fill_into_usize) {
  TokenStream out;
  out.reserve(declarations.size() + items.size() + 96);
  out.code("const _:")
      .group(Delimiter::Parenthesis, TokenStream{})
      .punct('=')
      .group(Delimiter::Brace, [&](TokenStream& block) {
        block.ident("trait").append(layout_trait).group(Delimiter::Brace, declarations);
        impl_parts::automatically_derived(block);
        block.ident("impl").append(layout_trait).ident("for").append(name);
        block.group(Delimiter::Brace, items);
        block.append(helpers);
        impl_parts::enum_impl(block, name, length, fill_from_usize, fill_into_usize);
        TokenStream array_length;
        array_length.punct('<').append(name).code("as ::quillon::Enum> ::LENGTH");
        impl_parts::array_impl(block, name, array_length);
      });
  out.punct(';');
  return out;
}

}  // namespace quillon
