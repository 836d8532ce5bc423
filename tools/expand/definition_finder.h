// Finds the `struct`, `enum` and `union` definitions in lexed source, at any
// depth (modules, function bodies, impls), with what the derive needs of each.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tokens/token.h"

namespace quillon::expand {

struct FoundDefinition {
  std::string_view keyword;  // "struct", "enum" or "union"
  std::string path;          // enclosing modules, `a::b::`, then the name
  std::size_t begin;         // first token entry: the first outer attribute
  std::size_t end;           // past the body or the `;`
  std::size_t keyword_at;
  // The `#[derive(...)]` attribute that names `Enum` (its `#` and bracket
  // group), and the first token of that path.
  struct DeriveAttribute {
    std::size_t pound;
    std::size_t end;
    std::size_t path;
  };
  std::optional<DeriveAttribute> derive;

  // The derive's input: the definition without the attribute that invokes
  // the derive, as the compiler passes it.
  std::vector<Token> derive_input(std::span<const Token> tokens) const;
};

// In source order. Macro invocations' arguments and attributes are not
// searched: their content is not items until the macro runs.
std::vector<FoundDefinition> find_definitions(std::span<const Token> tokens);

}  // namespace quillon::expand
