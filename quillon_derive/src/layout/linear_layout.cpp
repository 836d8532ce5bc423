#include "layout/linear_layout.h"

namespace quillon {

void linear_item(TokenStream& out, StringView item) {
  out.code("::quillon::__linear::").code(item);
}

void starts_constant(TokenStream& out) {
  out.code("<Self as ::quillon::__linear::Starts>::STARTS");
}

void variant_start(TokenStream& out, std::uint32_t variant) {
  starts_constant(out);
  const std::size_t index = out.open_group(Delimiter::Bracket);
  out.unsuffixed_literal(variant);
  out.close_group(index);
}

std::uint32_t EnumStarts::add_variant(const TokenStream& size) {
  if (count_ == UINT32_MAX - 1) internal_error("too many variants");
  sizes_.append(size).punct(',');
  return count_++;
}

TokenStream EnumStarts::value() const {
  TokenStream out;
  out.reserve(sizes_.size() + 16);
  out.punct('&');
  linear_item(out, "starts::<");
  out.unsuffixed_literal(count_ + 1).punct('>');
  const std::size_t args = out.open_group(Delimiter::Parenthesis);
  out.punct('&').group(Delimiter::Bracket, sizes_);
  out.close_group(args);
  return out;
}

}  // namespace quillon
