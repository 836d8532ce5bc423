// What a crate's Cargo.toml tells about the configuration cargo builds it
// with: the features a build enables and the cfg names its lints declare.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cfg_predicate.h"
#include "toml_subset.h"

namespace quillon::expand {

// Cargo's `--features`, `--all-features` and `--no-default-features`.
struct FeatureSelection {
  std::vector<std::string> features;  // as given: names, `dep/feature`, `crate/feature`
  bool all_features = false;
  bool default_features = true;
  bool given() const { return !features.empty() || all_features || !default_features; }
};

struct CrateSettings {
  std::vector<CfgEntry> set;          // `feature = "..."` for each enabled feature
  std::vector<std::string> declared;  // names cargo declares, set only as above
  std::vector<std::string> errors;    // `file:line: error: ...` lines
};

// The Cargo.toml nearest to `source`, in its directory or above; empty when
// there is none.
std::filesystem::path find_manifest(const std::filesystem::path& source);

// Reads `manifest` (and, for lints it inherits, its workspace's) and decides
// the configuration of a build with `selection`. A manifest that cannot be
// read, or a selection cargo would refuse, is an error and sets and declares
// nothing: what depends on it stays undecided.
CrateSettings read_crate_settings(const std::filesystem::path& manifest,
                                  const FeatureSelection& selection);

// The same for a manifest already parsed; `label` names it in errors and
// `workspace` is its workspace's manifest, or null.
CrateSettings crate_settings(const TomlValue& manifest, const TomlValue* workspace,
                             const FeatureSelection& selection, std::string_view label);

}  // namespace quillon::expand
