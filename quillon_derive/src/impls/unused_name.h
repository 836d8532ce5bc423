// Names the output introduces beside its fixed ones (`value`, `p0`, ...), chosen so that
// they cannot meet a name of the user's. Every user name the output refers to appears in
// the definition's tokens, so a name that none of them spells can neither capture nor
// shadow one. (A binding can still be taken for a constant of its name in scope, which no
// name chosen here can rule out.)
#pragma once

#include "base/vocabulary.h"
#include "parse/definition.h"
#include "tokens/token.h"

namespace quillon {

// `base` when no identifier of `definition` (raw or not, inside groups too)
// is `base`; otherwise `base` followed by the smallest number that makes an
// identifier `definition` does not hold. Names in scope that the definition
// does not mention cannot clash with a generic parameter, which shadows them.
// `base` must outlive the token (a literal).
Token unused_name(TokenRange definition, StringView base);

}  // namespace quillon
