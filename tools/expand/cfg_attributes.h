// Applies `#[cfg_attr(...)]` and `#[cfg(...)]` to the attributes of one item,
// field or variant, as the compiler does before a derive sees the item.
#pragma once

#include <span>
#include <variant>
#include <vector>

#include "cfg_predicate.h"
#include "tokens/token.h"

namespace quillon::expand {

// One attribute after `cfg_attr` is expanded: `pound` is the `#` of the
// attribute written in the source, `content` what stands inside its
// brackets, or inside `cfg_attr(...)` for an expanded one (`derive(Enum)`).
struct Attribute {
  const Token* pound;
  std::span<const Token> content;
  bool is_cfg() const { return !content.empty() && content[0].is_ident("cfg"); }
};

struct ConfiguredAttributes {
  bool enabled = true;                // no `cfg` among the attributes is false
  std::vector<Attribute> attributes;  // in order; true `cfg`s included
};

// `run` holds attributes only, outer (`#[...]`) or inner (`#![...]`).
std::variant<ConfiguredAttributes, CfgProblem> configure_attributes(
    std::span<const Token> run, const Configuration& configuration);

}  // namespace quillon::expand
