// The parsed definition: what the generators read of a `struct`, `enum` or
// `union`. Names and types refer to the input's own tokens, so that the
// output can copy them with their spans; the input must outlive the model.
#pragma once

#include "base/vocabulary.h"
#include "tokens/token.h"

namespace quillon {

// A type as written: one or more consecutive token trees of the input.
using TypeTokens = Span<const Token>;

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

// Attributes, visibility, generics and the where clause are checked by the
// parser and then dropped: nothing downstream reads them.
struct Definition {
  Token name;
  Data data;
};

}  // namespace quillon
