// The parsed definition: what the generators read of a `struct`, `enum` or
// `union`. Names and types refer to the input's own tokens, so that the
// output can copy them with their spans; the input must outlive the model.
#pragma once

#include <span>
#include <variant>
#include <vector>

#include "tokens/token.h"

namespace quillon {

// A type as written: one or more consecutive token trees of the input.
using TypeTokens = std::span<const Token>;

struct NamedField {
  Token name;  // identifier, possibly raw (`r#type`)
  TypeTokens type;
};

struct UnnamedField {
  TypeTokens type;
};

struct UnitFields {};
using NamedFields = std::vector<NamedField>;
using UnnamedFields = std::vector<UnnamedField>;

// The fields of a struct or of a variant.
using Fields = std::variant<NamedFields, UnnamedFields, UnitFields>;

struct Variant {
  Token name;
  Fields fields;
};

struct StructData {
  Fields fields;
};

struct EnumData {
  std::vector<Variant> variants;
};

struct UnionData {
  NamedFields fields;
};

using Data = std::variant<StructData, EnumData, UnionData>;

// Attributes, visibility, generics and the where clause are checked by the
// parser and then dropped: nothing downstream reads them.
struct Definition {
  Token name;
  Data data;
};

}  // namespace quillon
