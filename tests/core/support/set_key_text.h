// Test support: the text of the `SetKey` impl that ends every derived plain
// type's output, for the generators' token-by-token expectations.
#pragma once

#include <string>
#include <string_view>

namespace quillon::testing {

// `type` is the type's name as `tokens` reads it, span included (`E@1`).
inline std::string set_key_impl_text(std::string_view type) {
  const std::string name(type);
  return " #[automatically_derived] impl ::quillon::SetKey for " + name +
         " { type Words = ::quillon::set::Words<{ ::quillon::set::inline_words(<" + name +
         " as ::quillon::Enum> ::LENGTH) }>; }";
}

}  // namespace quillon::testing
