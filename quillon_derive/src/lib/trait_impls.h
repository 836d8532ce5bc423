// The two impls every derived type gets, `::quillon::Enum` and
// `::quillon::EnumArray<V>`; enums and structs differ only in the length
// expression and in what the two method bodies hold. The linear form puts
// them in a `const _: () = { ... };` block beside the impl of its helper
// trait. Every impl header of the output is written here.
#pragma once

#include "lib/derived_type.h"
#include "tokens/token_stream.h"

namespace quillon {

namespace impl_parts {

// `#[automatically_derived]` and the lints `type` needs allowed; the
// numbering's arithmetic may need `clippy::modulo_one` (`with_numbering`).
inline void automatically_derived(TokenStream& s, const DerivedType& type,
                                  bool with_numbering) {
  s.punct('#').group(Delimiter::Bracket,
                     [](TokenStream& attr) { attr.ident("automatically_derived"); });
  append_lint_allowances(s, type.allowed_lints, with_numbering);
}

inline void inline_attribute(TokenStream& s) {
  s.punct('#').group(Delimiter::Bracket, [](TokenStream& attr) { attr.ident("inline"); });
}

// `impl<«params»> «trait» for «name»<«args»> where ...`; `trait` is appended
// by `append_trait`.
template <typename AppendTrait>
void impl_header(TokenStream& out, const DerivedType& type, AppendTrait&& append_trait) {
  out.ident("impl");
  append_impl_params(out, type.generics);
  append_trait(out);
  out.ident("for").append(type.name);
  append_type_args(out, type.generics);
  append_where_clause(out, type);
}

template <typename FillFromUsize, typename FillIntoUsize>
void enum_impl(TokenStream& out, const DerivedType& type, bool with_numbering,
               const TokenStream& length, FillFromUsize&& fill_from_usize,
               FillIntoUsize&& fill_into_usize) {
  automatically_derived(out, type, with_numbering);
  impl_header(out, type, [](TokenStream& s) { s.code("::quillon::Enum"); });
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

// Nothing for a generic type: stable Rust cannot size an array by a generic
// parameter's constant.
inline void array_impl(TokenStream& out, const DerivedType& type,
                       const TokenStream& length) {
  if (!type.generics.empty()) return;
  const Token& element = type.array_element;
  automatically_derived(out, type, false);
  out.code("impl<").append(element).code("> ::quillon::EnumArray<").append(element);
  out.code("> for").append(type.name);
  out.group(Delimiter::Brace, [&](TokenStream& body) {
    body.code("type Array =").group(Delimiter::Bracket, [&](TokenStream& array) {
      array.append(element).punct(';').append(length);
    });
    body.punct(';');
  });
}

}  // namespace impl_parts

// `fill_from_usize` and `fill_into_usize` append the content of the bodies of
// `from_usize(value)` and `into_usize(self)`.
template <typename FillFromUsize, typename FillIntoUsize>
TokenStream trait_impls(const DerivedType& type, const TokenStream& length,
                        FillFromUsize&& fill_from_usize,
                        FillIntoUsize&& fill_into_usize) {
  TokenStream out;
  out.reserve(2 * length.size() + 64);
  // Only the first impl holds the numbering's arithmetic.
  impl_parts::enum_impl(out, type, true, length, fill_from_usize, fill_into_usize);
  impl_parts::array_impl(out, type, length);
  return out;
}

// The linear form: `trait «layout_trait» { «declarations» }` and its impl for
// the type with `items`, the `helpers`, then both impls, all inside one
// anonymous constant so that those names are seen nowhere else. `LENGTH` is
// `length`; the array's length names `LENGTH` through the type. No impl here
// takes a remainder by a literal, so none allows `clippy::modulo_one`.
template <typename FillFromUsize, typename FillIntoUsize>
TokenStream trait_impls_with_layout(const DerivedType& type, const Token& layout_trait,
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
        impl_parts::automatically_derived(block, type, false);
        impl_parts::impl_header(block, type,
                                [&](TokenStream& s) { s.append(layout_trait); });
        block.group(Delimiter::Brace, items);
        block.append(helpers);
        impl_parts::enum_impl(block, type, false, length, fill_from_usize,
                              fill_into_usize);
        TokenStream array_length;
        array_length.punct('<').append(type.name).code("as ::quillon::Enum> ::LENGTH");
        impl_parts::array_impl(block, type, array_length);
      });
  out.punct(';');
  return out;
}

}  // namespace quillon
