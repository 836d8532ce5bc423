/*
 * Splices a field type's tokens into the qualified path that names its `LENGTH` constant.
 */
#include "impls/type_length.h"

namespace quillon {

TokenStream type_length(TypeTokens type) {
  TokenStream out;
  out.reserve(type.size() + 10);
  out.code("<").append(type).code("as ::quillon::Enum> ::LENGTH");
  return out;
}

}  // namespace quillon
