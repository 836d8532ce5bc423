// Finds the `struct`, `enum` and `union` definitions in lexed source, at any
// depth (modules, function bodies, impls), with where each stands.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tokens/token.h"

namespace quillon::expand {

// Token entries [begin, end).
struct TokenRange {
  std::size_t begin, end;
};

struct FoundDefinition {
  std::string_view keyword;  // "struct", "enum" or "union"
  // The modules around it, `a::b::`, then the name. For a definition local
  // to a function (or a `const` or `static` initialiser), the modules
  // inside that function only.
  std::string path;
  // Empty for a module item; else the item it is local to, with its own
  // path: `fn a::f`, `fn a::f::g` for a function inside another one.
  std::string scope;
  std::size_t begin;  // first token entry: the first outer attribute
  std::size_t end;    // past the body or the `;`
  std::size_t keyword_at;
  // The attributes that decide whether the items around the definition
  // exist: the outer attributes of each enclosing item and the inner
  // attributes (`#![cfg(test)]`) of each enclosing body, a run of
  // attributes each.
  std::vector<TokenRange> enclosing_attributes;
};

// In source order. Macro invocations' arguments and attributes are not
// searched: their content is not items until the macro runs.
std::vector<FoundDefinition> find_definitions(std::span<const Token> tokens);

}  // namespace quillon::expand
