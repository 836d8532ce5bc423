// What the compiler hands `#[derive(Enum)]` for a found definition: the
// definition configured (`#[cfg]` and `#[cfg_attr]` applied to it, its
// variants and its fields), without the derive attributes up to the one that
// names `Enum`.
#pragma once

#include <span>
#include <variant>
#include <vector>

#include "cfg_predicate.h"
#include "definition_finder.h"
#include "tokens/token.h"

namespace quillon::expand {

struct DeriveInput {
  bool exists = true;             // false when a `cfg` removes the definition
  const Token* derive = nullptr;  // the path naming `Enum`, when derived
  std::vector<Token> tokens;      // the derive's input
};

// The input is built for a definition that no derive names `Enum` only when
// `even_underived`; its variants and fields are not configured otherwise.
std::variant<DeriveInput, CfgProblem> derive_input(std::span<const Token> tokens,
                                                   const FoundDefinition& definition,
                                                   const Configuration& configuration,
                                                   bool even_underived);

}  // namespace quillon::expand
