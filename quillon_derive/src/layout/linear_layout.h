// The layout of the linear form: for every field its type's length, for every
// variant (a struct is one) the index of its first field. A helper trait holds
// them with the weights and the variants' start indices, both computed once
// by loops the compiler evaluates. Associated constants of the type's own impl
// of that trait may use the definition's generic parameters, and every array
// length is a literal.
#pragma once

#include <cstdint>

#include "impls/fresh_names.h"
#include "parse/definition.h"
#include "tokens/token_stream.h"

namespace quillon {

// `«op»=`, one joined operator (`TokenStream::code` joins none of these).
void compound_assign(TokenStream& out, char op);

// `«array»[«index»]`.
void array_element(TokenStream& out, const Token& array, const Token& index);
void array_element(TokenStream& out, const Token& array, std::uint32_t index);

class LinearLayout {
 public:
  // A new variant whose fields come next; returns its number.
  std::uint32_t add_variant();
  // A new field of the latest variant; returns its number among all fields.
  std::uint32_t add_field(TypeTokens type);

  std::uint32_t variant_count() const { return variants_; }

  // The helper trait's declarations and its impl's items.
  TokenStream declarations() const;
  TokenStream items(const FreshNames& names) const;

  // Two functions beside the impls: `«digit»(value, weight)`, a field's part
  // of the index, and `«field»(offset, weight, length)`, a field's value.
  // One instance per field type does the arithmetic that every field would
  // otherwise repeat (checked, in a debug build), and a call is shorter.
  static TokenStream helpers(const FreshNames& names);

  // `<Self as «trait»>::STARTS[«variant count»]`, the number of values.
  TokenStream length(const FreshNames& names) const;
  // `let «local» = &<Self as «trait»>::«array»;`: a reference to a constant
  // is promoted to a static, so indexing it never copies the array (a
  // constant array indexed at run time is copied onto the stack at every use
  // in a debug build).
  static void bind_starts(TokenStream& out, const FreshNames& names);
  static void bind_weights(TokenStream& out, const FreshNames& names);
  static void bind_lengths(TokenStream& out, const FreshNames& names);

 private:
  TokenStream lengths_;       // `<T as ::quillon::Enum> ::LENGTH,` per field
  TokenStream first_fields_;  // `«first field»,` per variant
  std::uint32_t variants_ = 0;
  std::uint32_t fields_ = 0;
};

}  // namespace quillon
