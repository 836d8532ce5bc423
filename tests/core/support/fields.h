// Test support: the parsed model's fields, written out by hand.
#pragma once

#include <initializer_list>
#include <utility>

#include "parse/definition.h"

namespace quillon::testing {

// `{ name: type, ... }`, each name a token of the test's own.
inline Fields named_fields(std::initializer_list<std::pair<Token, TypeTokens>> fields) {
  Fields out{FieldsStyle::Named, {}};
  for (const auto& [name, type] : fields) {
    out.list.push_back(
        Field{name, static_cast<std::uint32_t>(out.list.size()), type, {}});
  }
  return out;
}

// `(type, ...)`.
inline Fields unnamed_fields(std::initializer_list<TypeTokens> types) {
  Fields out{FieldsStyle::Unnamed, {}};
  for (const TypeTokens type : types) {
    const auto position = static_cast<std::uint32_t>(out.list.size());
    out.list.push_back(Field{Token::numbered_literal(position, ""), position, type, {}});
  }
  return out;
}

}  // namespace quillon::testing
