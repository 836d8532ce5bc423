/*
 * Checks how a Cargo manifest and a feature selection become cfg settings. `settings` parses the
 * manifest text, passes it with an optional workspace manifest to `crate_settings`, and flattens
 * the result into one line, or into the error lines if there are some. The expected texts
 * therefore fix the order of names as well as their presence: set features come out sorted,
 * declared names with `feature docsrs` in front. No file is read; "Cargo.toml" is just the path
 * that messages begin with.
 */
#include "cargo_manifest.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace quillon::expand {
namespace {

constexpr std::string_view kPackage = "[package]\nname = \"p\"\n";

// A crate with a default feature, an optional dependency that stands for a
// feature and one that `dep:` hides.
constexpr std::string_view kCrate = R"([package]
name = "p"
[features]
default = ["std"]
std = []
wide = []
compat = ["wide", "serde/derive"]
weak = ["serde?/derive"]
extra = ["dep:helper"]
[dependencies]
serde = { version = "1", optional = true }
helper = { version = "1", optional = true }
[target.'cfg(unix)'.build-dependencies]
unix-only = { version = "1", optional = true }
[dev-dependencies]
tester = { version = "1" }
)";

// `features: a b; declared: ...` for what a build with `selection` sets
// and declares, or the errors.
std::string settings(std::string_view manifest, const FeatureSelection& selection,
                     std::string_view workspace = "") {
  // `std::get` throws if the manifest does not parse, so a syntax error in a test's manifest ends
  // the test with an exception instead of showing up in the returned text.
  const TomlValue parsed = std::get<TomlValue>(parse_toml(manifest));
  const auto workspace_parsed = parse_toml(workspace);
  // Null means that no workspace manifest was found. The choice goes by the text, because an empty
  // document parses too, as an empty table. The pointer leads into `workspace_parsed`, which has
  // to outlive the call below.
  const TomlValue* workspace_manifest =
      workspace.empty() ? nullptr : &std::get<TomlValue>(workspace_parsed);
  const CrateSettings crate =
      crate_settings(parsed, workspace_manifest, selection, "Cargo.toml");
  std::string out;
  for (const std::string& error : crate.errors) out += error + "\n";
  // Errors replace the whole result, so a case that expects an error says nothing about the
  // features set beside it.
  if (!out.empty()) return out;
  out = "features:";
  // Prints the value alone, which for a feature is its name; the dereference relies on set entries
  // having one.
  for (const CfgEntry& entry : crate.set) out += " " + *entry.value;
  out += "; declared:";
  for (const std::string& name : crate.declared) out += " " + name;
  return out;
}

// The `false` in the middle is the switch that selects all features; the case that needs it builds
// its `FeatureSelection` directly.
FeatureSelection features(std::vector<std::string> names, bool defaults = true) {
  return FeatureSelection{std::move(names), false, defaults};
}

// Traces selections through `kCrate`. `compat` lists `wide` and `serde/derive`, so it sets
// `compat`, `wide` and, through the dependency, `serde`. One string may hold several names split
// by spaces or commas, and `p/compat` reaches the package's own feature by the package name.
// `unix-only` counts although its table is for one target; `tester` does not, as it is not
// optional.
TEST(CargoManifest, EnablesTheFeaturesCargoWould) {
  const std::string declared = "; declared: feature docsrs";
  const struct {
    FeatureSelection selection;
    std::string expected;
  } cases[] = {
      {{}, "features: default std" + declared},
      {features({}, false), "features:" + declared},
      {features({"wide"}, false), "features: wide" + declared},
      // Through `serde/derive` the optional dependency's own feature.
      {features({"compat"}, false), "features: compat serde wide" + declared},
      // Not through `serde?/derive`, nor for a dependency `dep:` names.
      {features({"weak,extra"}, false), "features: extra weak" + declared},
      {features({"serde/derive"}, false), "features: serde" + declared},
      {features({"wide std", "p/compat"}, false),
       "features: compat serde std wide" + declared},
      {features({"unix-only"}, false), "features: unix-only" + declared},
      {FeatureSelection{{}, true, false},
       "features: compat default extra serde std unix-only weak wide" + declared},
      {features({"helper"}), "Cargo.toml: error: the package has no feature `helper`\n"},
      {features({"tester"}), "Cargo.toml: error: the package has no feature `tester`\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(settings(kCrate, c.selection), c.expected) << c.expected;
}

// Names from `check-cfg` follow the built-in ones in the order written, without their
// `values(...)`. A lint given as a bare level declares nothing more.
TEST(CargoManifest, ReadsTheCfgNamesLintsDeclare) {
  const std::string own =
      std::string(kPackage) +
      "[lints.rust]\nunexpected_cfgs = { level = \"warn\", check-cfg = "
      "['cfg(nightly)', 'cfg(backend, values(\"a\"))'] }\n";
  EXPECT_EQ(settings(own, {}), "features:; declared: feature docsrs nightly backend");
  const std::string level_only =
      std::string(kPackage) + "[lints.rust]\nunexpected_cfgs = \"allow\"\n";
  EXPECT_EQ(settings(level_only, {}), "features:; declared: feature docsrs");
  const std::string inherited = std::string(kPackage) + "[lints]\nworkspace = true\n";
  EXPECT_EQ(settings(inherited, {},
                     "[workspace.lints.rust]\nunexpected_cfgs = { check-cfg = "
                     "['cfg(loom)'] }\n"),
            "features:; declared: feature docsrs loom");
  EXPECT_EQ(settings(inherited, {}),
            "Cargo.toml:4: error: the lints come from the workspace, but no workspace "
            "manifest was found\n");
}

// Windows line ends, between the lines of an array too.
TEST(CargoManifest, ReadsCrlfLineEnds) {
  const std::string manifest =
      "[package]\r\nname = \"p\"\r\n[features]\r\n"
      "default = [\r\n  \"a\",\r\n]\r\na = []\r\n";
  // Checked first because `settings` would throw on a parse failure instead of failing with a
  // clear message.
  ASSERT_TRUE(std::holds_alternative<TomlValue>(parse_toml(manifest)));
  EXPECT_EQ(settings(manifest, {}), "features: a default; declared: feature docsrs");
}

TEST(CargoManifest, ReportsWhatItCannotUse) {
  const std::pair<std::string, std::string> cases[] = {
      {"[workspace]\n", "features:; declared:"},  // no package: nothing to say
      {std::string(kPackage) + "[features]\na = \"b\"\n",
       "Cargo.toml:4: error: feature `a` is not an array of strings\n"},
      {std::string(kPackage) + "[features]\na = [\"b\"]\n",
       "Cargo.toml: error: feature `a` includes `b`, which is neither a feature nor an "
       "optional dependency\n"},
      {std::string(kPackage) + "[lints.rust]\nunexpected_cfgs = { check-cfg = ['x'] }\n",
       "Cargo.toml:4: error: cannot read check-cfg entry `x` (expected 'cfg(NAME, "
       "...)')\n"},
  };
  for (const auto& [manifest, expected] : cases)
    EXPECT_EQ(settings(manifest, {}), expected) << manifest;
  // The same manifest gave an empty result above; asking for a feature is what turns the absent
  // package into an error.
  EXPECT_EQ(settings("[workspace]\n", features({"a"})),
            "Cargo.toml: error: no [package] here, so no features to select\n");
}

}  // namespace
}  // namespace quillon::expand
