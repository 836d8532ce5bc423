/*
 * Spells a type's length as a qualified path, appending the type's own tokens unchanged.
 */
#include "impls/type_length.h"

namespace quillon {

TokenStream type_length(TypeTokens type, Span<const Token> runtime) {
  TokenStream out;
  out.reserve(type.size() + runtime.size() + 9);
  out.code("<").append(type).ident("as").append(runtime).code("::Enum> ::LENGTH");
  return out;
}

}  // namespace quillon
