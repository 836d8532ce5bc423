// What the impl headers say of the derived type beyond its numbering: its
// name, its generics, the field types a generic impl bounds, and the name of
// the array impl's element type.
#pragma once

#include "base/vocabulary.h"
#include "parse/definition.h"
#include "tokens/token_stream.h"

namespace quillon {

// Lints the impls allow because the user's copied tokens may raise them
// there, out of reach of the definition's own lint attributes. Each is
// allowed only where needed: an `allow` under the user's `forbid` is an error.
struct AllowedLints {
  // The definition, one of its variants or one of its fields allows or
  // expects the lint (or `unused`, `warnings`), or, for `deprecated`, is
  // deprecated itself: the impls name what it declares and copy its field
  // types. A lint allowed around the definition reaches the impls already.
  bool deprecated = false;
  bool unused_braces = false;
  bool unused_parens = false;
  // Some field's type may have one value (any but `bool`, `u8`, ... and
  // `Option`s and tuples of them): its digit is then `% 1`, which clippy
  // denies by default.
  bool modulo_one = false;
};

struct DerivedType {
  Token name;
  Generics generics;               // empty for a plain definition
  Vector<TypeTokens> field_types;  // the generic impl bounds these
  Token array_element = Token::ident("V");
  AllowedLints allowed_lints;
  // The runtime crate's path, `::quillon` or the one of
  // `#[quillon(crate = "...")]`: every path into the runtime starts with it.
  TokenStream runtime;
  // The definition derives `Copy` where the derive sees it, so it has no
  // `Drop` impl, which would forbid casting it to an integer.
  bool derives_copy = false;

  // A type without generics or fields whose definition does not use `V`,
  // sets no lint, names the runtime `::quillon` and derives no `Copy` that
  // the derive sees.
  static DerivedType plain(Token name);
};

// `input` is the whole definition: the array impl's parameter is named after
// what it does not use.
DerivedType derived_type(const Definition& definition, TokenRange input);

// `<'a: 'b, T: Bound, const N: usize>` without defaults, or nothing.
void append_impl_params(TokenStream& out, const Generics& generics);
// `<'a, T, N>`, or nothing.
void append_type_args(TokenStream& out, const Generics& generics);
// `where «predicates», «field type»: «runtime»::Enum, ...`, or nothing.
void append_where_clause(TokenStream& out, const DerivedType& type);
// `#[allow(...)]` for the lints of `allowed` (with `clippy::modulo_one` only
// when `with_numbering`), or nothing.
void append_lint_allowances(TokenStream& out, const AllowedLints& allowed,
                            bool with_numbering);

}  // namespace quillon
