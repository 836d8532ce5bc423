// The linear form's pieces. Its machinery is compiled once in the runtime
// crate (`::quillon::__linear`, quillon/src/linear.rs): the output holds the
// field types' lengths, calls and flat `match`es, and binds no name beside
// the small form's own (`value`, `p0`, `p1`, ..., the fields' names), so it
// can neither capture nor be captured by a name of the user's.
#pragma once

#include <cstdint>

#include "base/vocabulary.h"
#include "tokens/token_stream.h"

namespace quillon {

// `runtime` is the runtime crate's path (`::quillon`) in each of these.

// `::quillon::__linear::«item»`; `item` is fixed code (`Digits::locate`).
void linear_item(TokenStream& out, Span<const Token> runtime, StringView item);

// `<Self as ::quillon::__linear::Starts>::STARTS`, an enum's start indices.
void starts_constant(TokenStream& out, Span<const Token> runtime);

// `::quillon::__linear::start(«starts», «variant»)`: the variant's first
// index, or for the number of variants the number of values. The runtime
// reads the slice, so that clippy finds no index of it in the user's crate.
void variant_start(TokenStream& out, Span<const Token> runtime, std::uint32_t variant);

// A list written as arrays of at most `chunk_size` items, `&[«item», ...],`
// per array, so that no array of the output takes more of the stack than
// clippy's `large_stack_arrays` accepts: the variants' sizes behind `STARTS`
// and the digits of `index_chunks` are split so.
class ChunkedList {
 public:
  explicit ChunkedList(std::uint32_t chunk_size) : chunk_size_(chunk_size) {}

  // Where the next item goes, a new array opened every `chunk_size` items:
  // the caller appends the item and its `,`.
  TokenStream& next_item();
  std::uint32_t count() const { return count_; }
  std::size_t size() const { return arrays_.size(); }
  // Appends the arrays, each closed and followed by a `,`.
  void append_to(TokenStream& out) const;

 private:
  TokenStream arrays_;  // the last array still open
  std::size_t open_array_ = 0;
  std::uint32_t count_ = 0;
  std::uint32_t chunk_size_;
};

// `&::quillon::__linear::places::<{ ::quillon::__linear::places_length(<«name»
// as ::quillon::__linear::Starts>::STARTS) }>(<Self as
// ::quillon::__linear::Starts>::STARTS)`: the variant and offset of every
// value, for an enum of `name` (a plain one: `Self` cannot stand in the
// array's length).
TokenStream places_value(const Token& name, Span<const Token> runtime);

// From this many variants on, a plain enum gets a table of places: up to 16,
// `Digits::locate` scans the starts about as fast as it reads the table,
// which costs the compiler about a millisecond per enum (bench/README.md).
constexpr std::size_t places_min_variants = 17;

// The start indices of an enum's variants, computed by the compiler from
// the variants' sizes: `&::quillon::__linear::starts::<«count + 1»>(&[&[«size»,
// ...], ...])`, the sizes in chunks of `chunk_size`. The array's length is a
// literal and every element a constant, so the generic parameters of the
// impl may appear in them.
class EnumStarts {
 public:
  explicit EnumStarts(Span<const Token> runtime) : runtime_(runtime) {}

  // Adds a variant of `size` values (an expression); returns its number.
  std::uint32_t add_variant(const TokenStream& size);
  std::uint32_t variant_count() const { return sizes_.count(); }

  TokenStream value() const;

  // Sizes of a chunk: one array of them takes 8 KiB with a 64-bit `usize`,
  // within what clippy's `large_stack_arrays` accepts by default.
  static constexpr std::uint32_t chunk_size = 1024;

 private:
  Span<const Token> runtime_;
  ChunkedList sizes_{chunk_size};
};

}  // namespace quillon
