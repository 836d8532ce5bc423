// What the compiler hands `#[derive(Enum)]` for a found definition: the
// definition configured (`#[cfg]` and `#[cfg_attr]` applied to it, its
// variants and its fields), without the derive attributes up to the one that
// names `Enum`.
#pragma once

#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "cfg_predicate.h"
#include "definition_finder.h"
#include "tokens/token.h"

namespace quillon::expand {

// Whether the items around definitions exist, each decided once, when a
// definition first needs it.
class EnclosingItems {
 public:
  EnclosingItems(std::span<const Token> tokens, const FoundDefinitions& found,
                 const Configuration& configuration)
      : tokens_(tokens),
        enclosing_(found.enclosing),
        configuration_(configuration),
        decided_(enclosing_.size()) {}

  // False when a `cfg` removes an item around `innermost` (an index into
  // `FoundDefinitions::enclosing`, or `kNoEnclosing`).
  std::variant<bool, CfgProblem> exist(std::size_t innermost);

 private:
  std::span<const Token> tokens_;
  std::span<const EnclosingAttributes> enclosing_;
  const Configuration& configuration_;
  std::vector<std::optional<std::variant<bool, CfgProblem>>> decided_;
};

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
                                                   EnclosingItems& around,
                                                   bool even_underived);

}  // namespace quillon::expand
