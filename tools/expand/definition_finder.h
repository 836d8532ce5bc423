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
  // The innermost of `FoundDefinitions::enclosing` around the definition,
  // or `kNoEnclosing`.
  std::size_t enclosing;
};

inline constexpr std::size_t kNoEnclosing = static_cast<std::size_t>(-1);

// Attributes that decide whether the items around definitions exist: the
// outer attributes of an enclosing item, or the inner attributes
// (`#![cfg(test)]`) of an enclosing body. Each names the next one out, which
// comes earlier in the list, so that nesting costs one entry per level.
struct EnclosingAttributes {
  TokenRange attributes;
  std::size_t outer;  // or `kNoEnclosing`
};

struct FoundDefinitions {
  std::vector<FoundDefinition> definitions;  // in source order
  std::vector<EnclosingAttributes> enclosing;
};

// Macro invocations' arguments and attributes are not searched: their
// content is not items until the macro runs.
FoundDefinitions find_definitions(std::span<const Token> tokens);

}  // namespace quillon::expand
