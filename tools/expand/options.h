// The command line of quillon-expand.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cargo_manifest.h"
#include "cfg_predicate.h"
#include "entry/derive_quillon.h"

namespace quillon::expand {

struct Options {
  bool all = false;      // every type definition, derived or not
  bool raw = false;      // the exact token stream on one line
  bool rustfmt = true;   // format with rustfmt when it is on the PATH
  bool summary = false;  // counts on standard error at the end
  bool help = false;
  OutputForm form = OutputForm::ByBudget;  // --form: a form forced on every definition
  BuildSettings build;                     // what `#[cfg]` is evaluated against
  std::string target;  // a target triple for `rustc --print cfg`; empty: the host
  std::vector<std::string> files;  // "-" is standard input; none means it too

  FeatureSelection features;  // of the crate whose Cargo.toml is found or named
  std::string manifest_path;  // that Cargo.toml; empty: the nearest above each file
};

struct UsageError {
  std::string message;
};

std::variant<Options, UsageError> parse_options(std::span<const std::string_view> args);

extern const char* const kHelpText;

}  // namespace quillon::expand
