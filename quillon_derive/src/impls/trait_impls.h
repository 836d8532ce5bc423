// The impls every derived type gets, `::quillon::Enum`, and
// `::quillon::EnumArray<V>` for a plain type, `::quillon::SetKey` for a
// generic one (a plain type's comes from its array, in the runtime), each
// path into the runtime starting with the type's `runtime`;
// enums and structs differ only in the length expression and in what the
// two method bodies hold. The linear form puts an enum's start indices in
// an impl of the runtime's `Starts` beside them. Every impl header of the
// output is written in trait_impls.cpp.
#pragma once

#include "impls/derived_type.h"
#include "tokens/token_stream.h"

namespace quillon {

// `fill_from_usize` and `fill_into_usize` append the content of the bodies of
// `from_usize(value)` and `into_usize(self)`.
TokenStream trait_impls(const DerivedType& type, const TokenStream& length,
                        TokenFill fill_from_usize, TokenFill fill_into_usize);

// How hard `from_usize` asks to be inlined. `Always` is for an enum with
// fields whose `from_usize` the optimiser would otherwise keep out of line:
// called, it cannot be removed where its value goes unused, as a table's
// keys built and dropped by a loop are, because the loop's `Option` keeps
// its `None` in the key's own discriminant and must see the value.
enum class FromUsizeInlining { Hint, Always };

// The linear form: the impl of `::quillon::__linear::Starts` when `starts`
// is not empty (an enum with fields: `STARTS` is `starts`, and `PLACES` is
// `places` unless that is empty), then the others.
// `LENGTH` is `length`; the array's length names `LENGTH` through the type.
// No impl here takes a remainder by a literal, so none allows
// `clippy::modulo_one`.
TokenStream linear_trait_impls(const DerivedType& type, const TokenStream& starts,
                               const TokenStream& places, const TokenStream& length,
                               FromUsizeInlining inlining, TokenFill fill_from_usize,
                               TokenFill fill_into_usize);

}  // namespace quillon
