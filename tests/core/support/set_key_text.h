// Test support: the text of the `SetKey` impl that ends every derived plain
// type's output, for the generators' token-by-token expectations.
#pragma once

#include <string>
#include <string_view>

namespace quillon::testing {

// `type` is the type's name as `tokens` reads it, span included (`E@1`);
// `bits` the storage the impl names.
inline std::string set_key_impl_text(std::string_view type, std::string_view bits) {
  return " #[automatically_derived] impl ::quillon::SetKey for " + std::string(type) +
         " { type Bits = " + std::string(bits) + "; }";
}

// The impl of a type whose length the definition does not give: the storage
// is the width its `LENGTH` computes.
inline std::string set_key_impl_text(std::string_view type) {
  return set_key_impl_text(type, "::quillon::set::Bits<{ ::quillon::set::width_for(<" +
                                     std::string(type) +
                                     " as ::quillon::Enum> ::LENGTH) }>");
}

}  // namespace quillon::testing
