// The length term of a field type: `<T as ::quillon::Enum>::LENGTH`, the
// runtime named by its path.
#pragma once

#include "parse/definition.h"
#include "tokens/token_stream.h"

namespace quillon {

// The type keeps its own tokens and spans; every other token is the call site's.
TokenStream type_length(TypeTokens type, Span<const Token> runtime);

}  // namespace quillon
