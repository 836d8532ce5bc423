// The two impls every derived type gets, `::quillon::Enum` and
// `::quillon::EnumArray<V>`; enums and structs differ only in the length
// expression and in what the two method bodies hold. The linear form puts
// them in a `const _: () = { ... };` block beside the impl of its helper
// trait. Every impl header of the output is written in trait_impls.cpp.
#pragma once

#include "impls/derived_type.h"
#include "tokens/token_stream.h"

namespace quillon {

// `fill_from_usize` and `fill_into_usize` append the content of the bodies of
// `from_usize(value)` and `into_usize(self)`.
TokenStream trait_impls(const DerivedType& type, const TokenStream& length,
                        TokenFill fill_from_usize, TokenFill fill_into_usize);

// The linear form: `trait «layout_trait» { «declarations» }` and its impl for
// the type with `items`, the `helpers`, then both impls, all inside one
// anonymous constant so that those names are seen nowhere else. `LENGTH` is
// `length`; the array's length names `LENGTH` through the type. No impl here
// takes a remainder by a literal, so none allows `clippy::modulo_one`.
TokenStream trait_impls_with_layout(const DerivedType& type, const Token& layout_trait,
                                    const TokenStream& declarations,
                                    const TokenStream& items, const TokenStream& helpers,
                                    const TokenStream& length, TokenFill fill_from_usize,
                                    TokenFill fill_into_usize);

}  // namespace quillon
