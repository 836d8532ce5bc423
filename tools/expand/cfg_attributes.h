// Applies `#[cfg_attr(...)]` and `#[cfg(...)]` to the attributes of one item,
// field or variant, as the compiler does before a derive sees the item.
//
// A `cfg_attr` whose predicate cannot be decided is an error only when its
// attributes could change what the derive makes: a `cfg` (the item may not
// exist) or a derive naming `Enum`. Other attributes (`serde(...)`,
// `derive(Debug)`) are dropped then, as the output is the same either way.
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

// The first token of the path naming `Enum` (`Enum`, `quillon::Enum`) when
// `content` is a `derive(...)` that names it, else null.
const Token* enum_derive_path(std::span<const Token> content);

// Whether a derive naming `Enum` stands among the outer attributes `run`,
// `cfg_attr` or not.
bool may_derive_enum(std::span<const Token> run);

// `run` holds attributes only, outer (`#[...]`) or inner (`#![...]`).
std::variant<ConfiguredAttributes, CfgProblem> configure_attributes(
    std::span<const Token> run, const Configuration& configuration);

}  // namespace quillon::expand
