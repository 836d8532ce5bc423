// The parsed definition: what the generators read of a `struct`, `enum` or
// `union`. Names and types refer to the input's own tokens, so that the
// output can copy them with their spans; the input must outlive the model.
#pragma once

#include <cstdint>

#include "base/vocabulary.h"
#include "tokens/token.h"

namespace quillon {

// Consecutive whole token trees of the input, possibly none.
using TokenRange = Span<const Token>;

// A type as written: one or more consecutive token trees of the input.
using TypeTokens = TokenRange;

struct NamedField {
  Token name;  // identifier, possibly raw (`r#type`)
  TypeTokens type;
};

struct UnnamedField {
  TypeTokens type;
};

struct UnitFields {};
using NamedFields = Vector<NamedField>;
using UnnamedFields = Vector<UnnamedField>;

// The fields of a struct or of a variant.
using Fields = OneOf<NamedFields, UnnamedFields, UnitFields>;

struct Variant {
  Token name;
  Fields fields;
};

struct StructData {
  Fields fields;
};

struct EnumData {
  Vector<Variant> variants;
};

struct UnionData {
  NamedFields fields;
};

using Data = OneOf<StructData, EnumData, UnionData>;

enum class GenericKind : std::uint8_t { Lifetime, Type, Const };

// One parameter of the definition's generics; its attributes are dropped.
struct GenericParam {
  GenericKind kind;
  TokenRange name;           // `T`, `N`, or a lifetime's two tokens `'a`
  TokenRange bounds;         // after `:`; a const parameter's type; may be empty
  TokenRange default_value;  // after `=`; empty without one
};

struct Generics {
  Vector<GenericParam> params;
  TokenRange where_predicates;  // between `where` and the body, `,` kept

  // Without parameters, a where clause can only bound concrete types, which
  // the definition itself already proves: such a definition is plain.
  bool empty() const { return params.empty(); }
};

// Attributes and visibility are checked by the parser and then dropped:
// nothing downstream reads them.
struct Definition {
  Token name;
  Generics generics;
  Data data;
};

}  // namespace quillon
