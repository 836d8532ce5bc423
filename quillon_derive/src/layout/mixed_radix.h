// Mixed-radix numbering of a list of fields (parse/definition.h's `Fields`,
// of a struct or of a variant): every field is a digit whose base is its type's `LENGTH`,
// the first field least significant. Two builders emit it: the small form,
// which writes every weight out as a product, and the linear form, which
// leaves the arithmetic to the runtime (layout/linear_layout.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/vocabulary.h"
#include "parse/definition.h"
#include "tokens/token_stream.h"

namespace quillon {

// The small form: a sum `((«base» + w0 * a) + w1 * b)` with one group per
// field and weights written out as running products.
class SmallFormRadix {
 public:
  // `dividend` is what a digit is extracted from (`value`, or the offset of
  // `value` in a variant's range); `length_first` orders each product as
  // `(«length» * «weight»)` rather than `(«weight» * «length»)`, as the
  // small form of a struct with named fields writes it.
  // `runtime` is the runtime crate's path (`::quillon`).
  SmallFormRadix(const TokenStream& base, TokenStream dividend, bool length_first,
                 std::size_t field_count, Span<const Token> runtime);

  // `read` is how the index computation reaches the field's value.
  void add_field(Span<const Token> read, const Field& field);

  // The number of values: the product of the field types' lengths.
  const TokenStream& size() const { return product_; }
  const TokenStream& index() const { return index_; }
  // The constructor's content: one `«label»: «digit»,` per field.
  const TokenStream& inits() const { return inits_; }

 private:
  TokenStream dividend_;
  Span<const Token> runtime_;
  bool length_first_;
  std::size_t open_groups_;
  TokenStream index_;
  TokenStream product_;
  TokenStream inits_;
};

// The linear form: the runtime puts the digits together and takes an index
// apart (`::quillon::__linear`), so a field costs one length, one digit and
// one initialiser, and nothing nests with the number of fields.
class LinearRadix {
 public:
  // `runtime` is the runtime crate's path (`::quillon`).
  explicit LinearRadix(Span<const Token> runtime) : runtime_(runtime) {}

  // `read` is how the index computation reaches the field's value.
  void add_field(Span<const Token> read, const Field& field);

  // The number of values: `1` without fields, the field type's length for
  // one, `::quillon::__linear::product(&[«lengths»])` for more.
  TokenStream size() const;
  // `::quillon::__linear::index(«start», <Self as ::quillon::Enum> ::LENGTH,
  // &[::quillon::__linear::digit(«read»), ...])`, `LENGTH` named so that the
  // compiler evaluates it where the index is built. Past `digit_chunk`
  // fields, `index_chunks` with the digits in arrays of `digit_chunk`
  // (`&[&[...], ...]`), so that no array of them takes more than 8 KiB on the
  // stack (clippy's `large_stack_arrays` takes 16 KiB).
  TokenStream index(const TokenStream& start) const;

  static constexpr std::uint32_t digit_chunk = 512;

 private:
  Span<const Token> runtime_;
  std::uint32_t count_ = 0;
  TokenStream lengths_;  // `«length»,` per field
  TokenStream reads_;    // `«read»` per field, each in a parenthesised group
};

// The linear form's constructor content for `fields`: one `«label»:
// value.field(),` per field, each taking the next digit of the `Digits`
// bound to `value`.
void append_linear_inits(TokenStream& out, const Fields& fields);

}  // namespace quillon
