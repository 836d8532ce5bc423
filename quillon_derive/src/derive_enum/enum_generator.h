// Numbers the values of an enum: its variants take consecutive ranges of
// indices in declaration order, and a variant with fields numbers its values
// in mixed radix over the field types, first field least significant.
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
  // One body under the two names: the style of `fields` decides the
  // bindings and the delimiters.
  void handle_named_variant(const Token& ident, const Fields& fields);
  void handle_unnamed_variant(const Token& ident, const Fields& fields);

  // The impls for the enum `type`.
  TokenStream finish(const DerivedType& type) const;
};

namespace derive_enum {

TokenStream generate(const DerivedType& type, EnumData data);
// The form for enums past the small form's budget (layout/output_budget.h).
TokenStream generate_linear(const DerivedType& type, const EnumData& data);

}  // namespace derive_enum
}  // namespace quillon
