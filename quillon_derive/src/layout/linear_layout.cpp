#include "layout/linear_layout.h"

namespace quillon {

void linear_item(TokenStream& out, Span<const Token> runtime, StringView item) {
  out.append(runtime).code("::__linear::").code(item);
}

void starts_constant(TokenStream& out, Span<const Token> runtime) {
  out.code("<Self as").append(runtime).code("::__linear::Starts>::STARTS");
}

void variant_start(TokenStream& out, Span<const Token> runtime, std::uint32_t variant) {
  starts_constant(out, runtime);
  const std::size_t index = out.open_group(Delimiter::Bracket);
  out.unsuffixed_literal(variant);
  out.close_group(index);
}

std::uint32_t EnumStarts::add_variant(const TokenStream& size) {
  if (count_ == UINT32_MAX - 1) internal_error("too many variants");
  if (count_ % chunk_size == 0) {
    if (count_ != 0) {
      chunks_.close_group(open_chunk_);
      chunks_.punct(',');
    }
    open_chunk_ = chunks_.punct('&').open_group(Delimiter::Bracket);
  }
  chunks_.append(size).punct(',');
  return count_++;
}

TokenStream EnumStarts::value() const {
  TokenStream out;
  out.reserve(chunks_.size() + 16);
  out.punct('&');
  linear_item(out, runtime_, "starts::<");
  out.unsuffixed_literal(count_ + 1).punct('>');
  const std::size_t args = out.open_group(Delimiter::Parenthesis);
  const std::size_t list = out.punct('&').open_group(Delimiter::Bracket);
  const std::size_t copied = out.size();
  out.append(chunks_);
  if (count_ != 0) {
    out.close_group(copied + open_chunk_);  // the last chunk
    out.punct(',');
  }
  out.close_group(list);
  out.close_group(args);
  return out;
}

}  // namespace quillon
