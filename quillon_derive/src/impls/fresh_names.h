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

// The linear form's names: a helper trait, two helper functions with their
// parameters, and the locals of the layout's loops and of the method bodies,
// each an `unused_name` of `definition` (the derive's whole input). Every
// base begins `quillon_` or is `QuillonLayout`, and no base is another
// followed by digits, so they differ from each other too.
struct FreshNames {
  static FreshNames avoiding(TokenRange definition);

  Token layout_trait;
  Token starts;
  Token weights;
  Token lengths;
  Token index;
  Token low;
  Token high;
  Token middle;
  Token offset;
  Token digit;
  Token field;
  // The layout's loops and the helpers' parameters.
  Token first;
  Token variant;
  Token product;
  Token slot;
  Token value;
  Token weight;
  Token length;
};

}  // namespace quillon
