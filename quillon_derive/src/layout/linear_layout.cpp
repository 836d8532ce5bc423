/*
 * Writes the token sequences through which generated code calls the runtime's `__linear` items.
 * Variant sizes go through `EnumStarts::add_variant` into a `ChunkedList`, whose last array stays
 * open so that more can be added; `value` then wraps a closed copy in the `starts` call. Groups
 * are closed by the position that opening them returned, innermost first.
 */
#include "layout/linear_layout.h"

namespace quillon {

void linear_item(TokenStream& out, Span<const Token> runtime, StringView item) {
  out.append(runtime).code("::__linear::").code(item);
}

void starts_constant(TokenStream& out, Span<const Token> runtime) {
  out.code("<Self as").append(runtime).code("::__linear::Starts>::STARTS");
}

void variant_start(TokenStream& out, Span<const Token> runtime, std::uint32_t variant) {
  linear_item(out, runtime, "start");
  const std::size_t args = out.open_group(Delimiter::Parenthesis);
  starts_constant(out, runtime);
  out.punct(',').unsuffixed_literal(variant);
  out.close_group(args);
}

TokenStream places_value(const Token& name, Span<const Token> runtime) {
  TokenStream out;
  out.punct('&');
  linear_item(out, runtime, "places::<");
  // Rust wants braces around a const argument that is a call.
  const std::size_t length = out.open_group(Delimiter::Brace);
  linear_item(out, runtime, "places_length");
  const std::size_t args = out.open_group(Delimiter::Parenthesis);
  out.punct('<').append(name).ident("as").append(runtime).code(
      "::__linear::Starts>::STARTS");
  out.close_group(args);
  out.close_group(length);
  out.punct('>');
  const std::size_t call = out.open_group(Delimiter::Parenthesis);
  starts_constant(out, runtime);
  out.close_group(call);
  return out;
}

TokenStream& ChunkedList::next_item() {
  if (count_ == UINT32_MAX) internal_error("too many items in a list");
  if (count_ % chunk_size_ == 0) {
    // With a chunk size of 1024, the item numbered 1024 closes the first array and opens the
    // second; item 0 has none to close.
    if (count_ != 0) {
      arrays_.close_group(open_array_);
      arrays_.punct(',');
    }
    open_array_ = arrays_.punct('&').open_group(Delimiter::Bracket);
  }
  ++count_;
  return arrays_;
}

void ChunkedList::append_to(TokenStream& out) const {
  const std::size_t copied = out.size();
  out.append(arrays_);
  if (count_ == 0) return;
  // `open_array_` is a position in `arrays_`, so it shifts by what `out` already held: 3 becomes
  // 13 after 10 tokens. Only the copy is closed, so the list itself can still grow.
  out.close_group(copied + open_array_);  // the last array
  out.punct(',');
}

std::uint32_t EnumStarts::add_variant(const TokenStream& size) {
  const std::uint32_t number = sizes_.count();
  // `starts::<«count + 1»>` must not wrap.
  if (number == UINT32_MAX - 1) internal_error("too many variants");
  sizes_.next_item().append(size).punct(',');
  return number;
}

TokenStream EnumStarts::value() const {
  TokenStream out;
  out.reserve(sizes_.size() + 16);
  out.punct('&');
  linear_item(out, runtime_, "starts::<");
  // Three variants get four starts, the last being the number of values.
  out.unsuffixed_literal(sizes_.count() + 1).punct('>');
  const std::size_t args = out.open_group(Delimiter::Parenthesis);
  const std::size_t list = out.punct('&').open_group(Delimiter::Bracket);
  sizes_.append_to(out);
  out.close_group(list);
  out.close_group(args);
  return out;
}

}  // namespace quillon
