// The small form's generator of an enum, which numbers its values: its
// variants take consecutive ranges of indices in declaration order, and a
// variant with fields numbers its values in mixed radix over the field
// types, first field least significant. The entry reaches it through
// derive_enum/derive_enum.h; its pieces are here for enum_small.cpp and the
// tests.
#pragma once

#include <cstdint>

#include "impls/derived_type.h"
#include "parse/definition.h"
#include "tokens/token_stream.h"

namespace quillon {

// The running length: `units` unit variants after `expr`, which counts the
// indices up to and including the last variant with fields. Keeping the
// count apart keeps a run of unit variants from nesting the expression.
struct Length {
  std::uint32_t units = 0;
  TokenStream expr;

  static Length initial();
  // Appends `(«units»usize + «expr»)`, one parenthesised group.
  void render(TokenStream& out) const;
  TokenStream rendered() const;
  void advance();
  // `expr` becomes `(«rendering» + «term»)` and `units` 0.
  void fold(const TokenStream& term);
};

struct EnumGenerator {
  Span<const Token> runtime;  // the runtime crate's path (`::quillon`)
  Length length;
  TokenStream from_usize;  // the `if ... { ... } else` chain, still open
  TokenStream into_usize;  // the match arms

  static EnumGenerator empty(Span<const Token> runtime);

  // Dispatches on the style of the variant's fields.
  void handle_variant(const Variant& variant);
  void handle_unit_variant(const Token& ident);
  // A variant with fields, named or unnamed: the style of `fields` decides
  // the bindings and the delimiters.
  void handle_fielded_variant(const Token& ident, const Fields& fields);
  // The two styles' names for it.
  void handle_named_variant(const Token& ident, const Fields& fields) {
    handle_fielded_variant(ident, fields);
  }
  void handle_unnamed_variant(const Token& ident, const Fields& fields) {
    handle_fielded_variant(ident, fields);
  }

  // The impls for the enum `type`.
  TokenStream finish(const DerivedType& type) const;
};

}  // namespace quillon
