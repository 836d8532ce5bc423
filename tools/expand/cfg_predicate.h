// The configuration a crate is compiled with, and the `cfg` predicates of
// `#[cfg(...)]` and `#[cfg_attr(...)]` evaluated against it the way rustc
// evaluates them, except that a name nothing tells the value of is not
// taken for unset: the predicate is reported as undecidable.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tokens/token.h"

namespace quillon::expand {

// One set name of a configuration: `unix`, `feature = "serde"`.
struct CfgEntry {
  std::string name;
  std::optional<std::string> value;
  bool operator==(const CfgEntry&) const = default;
};

// The token trees of a list between its commas, in order: an empty part
// before a comma stands for a misplaced comma; a trailing comma adds none.
std::vector<std::span<const Token>> split_at_commas(std::span<const Token> tokens);

// `NAME` or `NAME="VALUE"`: rustc's `--cfg` syntax, and that of the lines
// `rustc --print cfg` prints. Nothing when `argument` is neither.
std::optional<CfgEntry> parse_cfg_entry(std::string_view argument);

// The names that rustc's `--check-cfg 'cfg(NAME, ..., values(...))'`
// declares; nothing when `argument` is not of that form.
std::optional<std::vector<std::string>> parse_check_cfg(std::string_view argument);

// Why a predicate has no value: it is malformed, or it needs a name that
// nothing sets or declares. `at` is the token the problem is found at.
struct CfgProblem {
  const Token* at;
  std::string message;
  bool undecidable = false;  // well formed, but a name's value is unknown
};

struct BuildSettings {
  std::vector<CfgEntry> set;          // `--cfg`
  std::vector<std::string> declared;  // `--check-cfg`: known, set only by `--cfg`
  bool test = false;                  // rustc `--test`
  bool debug_assertions = true;       // on unless optimised (`--release`)
};

class Configuration {
 public:
  // What rustc sets for the target (`rustc --print cfg`); nothing when that
  // cannot be found out. Called once, when a predicate first needs it.
  using TargetQuery = std::function<std::optional<std::vector<CfgEntry>>()>;

  Configuration(BuildSettings settings, TargetQuery target)
      : settings_(std::move(settings)), target_query_(std::move(target)) {}

  // `predicate` is the content of `cfg(...)`: exactly one predicate.
  std::variant<bool, CfgProblem> evaluate(std::span<const Token> predicate) const;

  // Whether `name` (with `value`) is set; nothing when it cannot be told.
  // `why` then says what is missing.
  std::optional<bool> is_set(std::string_view name,
                             const std::optional<std::string>& value,
                             std::string& why) const;

 private:
  const std::vector<CfgEntry>* target() const;

  BuildSettings settings_;
  TargetQuery target_query_;
  mutable std::optional<std::optional<std::vector<CfgEntry>>> target_;
};

}  // namespace quillon::expand
