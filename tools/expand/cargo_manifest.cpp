/*
 * Works out which features a cargo build enables and which cfg names count as declared, starting
 * from a Cargo.toml. read_crate_settings parses the manifest, climbs the directories for a
 * workspace manifest and hands both to crate_settings. There a FeatureResolver first reads the
 * feature table and then applies the selection, and read_check_cfg collects names from the lint
 * table. Errors go into the result's list as they are met, while features and names are stored
 * only after the last check, so an early return carries errors at most.
 */
#include "cargo_manifest.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>

namespace quillon::expand {
namespace {

using Kind = TomlValue::Kind;

// A line of 0 or less means the place is unknown and is left out: `Cargo.toml:12: error: ` against
// `Cargo.toml: error: `.
std::string at_line(std::string_view label, int line) {
  return std::string(label) + (line > 0 ? ":" + std::to_string(line) : "") + ": error: ";
}

// The names in a `--features` argument, which cargo splits at commas and
// spaces.
std::vector<std::string> split_feature_list(std::string_view argument) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= argument.size()) {
    std::size_t end = argument.find_first_of(", ", start);
    if (end == std::string_view::npos) end = argument.size();
    // Two separators in a row leave an empty stretch, which is skipped: in `a, b` the comma at 1
    // ends `a`, the space at 2 ends nothing, and `b` runs to the end at 4.
    if (end > start) names.emplace_back(argument.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// The features of a manifest and the optional dependencies that stand for
// features of their own, and the features a selection turns on.
class FeatureResolver {
 public:
  // Keeps a view of the label and a reference to the list, so both must outlive the resolver.
  FeatureResolver(std::string_view label, std::vector<std::string>& errors)
      : label_(label), errors_(errors) {}

  // Reads `[features]` and the optional dependencies; false on an error.
  bool read(const TomlValue& manifest) {
    // The order matters: the loop below needs the `dep:` names and the written features complete,
    // and the final check needs the implied features as well.
    if (!read_features(manifest.find("features"))) return false;
    read_optional_dependencies(manifest);
    if (const TomlValue* targets = manifest.find("target"); targets != nullptr) {
      // Tables such as `[target.'cfg(unix)'.dependencies]` sit one level deeper. The platform is
      // not looked at: an optional dependency of any target counts.
      for (const TomlValue& target : targets->values) read_optional_dependencies(target);
    }
    // An optional dependency that no `dep:` entry names is a feature too.
    for (const std::string& name : optional_) {
      // With `serde` optional and no `dep:serde` entry, this adds the feature `serde =
      // ["dep:serde"]`. A written feature of the same name keeps its own entries.
      if (!named_by_dep_.contains(name) && !features_.contains(name))
        features_[name] = {"dep:" + name};
    }
    return entries_are_known();
  }

  // Enables what `selection` asks for; false on an error.
  bool select(const FeatureSelection& selection, std::string_view package_name) {
    // A package need not have a `default` feature, and enable() throws on a name that is not in
    // the table.
    if (selection.default_features && features_.contains("default")) enable("default");
    if (selection.all_features) {
      // This includes `default`, even when the default features were turned off.
      for (const auto& feature : features_) enable(feature.first);
    }
    // `package/feature` names a feature of the package itself.
    const std::string own_prefix = std::string(package_name) + "/";
    for (const std::string& argument : selection.features) {
      for (std::string name : split_feature_list(argument)) {
        if (name.starts_with(own_prefix)) name = name.substr(own_prefix.size());
        // For a package `app`, `app/fast` has become `fast` and must exist, or enable() would
        // throw. `serde/derive` still has its slash and passes unchecked, since the features of a
        // dependency are not known here.
        if (name.find('/') == std::string::npos && !features_.contains(name)) {
          return fail(0, "the package has no feature `" + name + "`");
        }
        apply(name);
      }
    }
    return true;
  }

  const std::set<std::string>& enabled() const { return enabled_; }

 private:
  bool fail(int line, const std::string& message) {
    errors_.push_back(at_line(label_, line) + message);
    return false;
  }

  bool read_features(const TomlValue* table) {
    if (table == nullptr) return true;
    if (table->kind != Kind::Table) return fail(table->line, "`features` is not a table");
    // `keys` and `values` run in parallel: the value at an index belongs to the key at that index.
    for (std::size_t i = 0; i < table->keys.size(); ++i) {
      const TomlValue& list = table->values[i];
      const bool strings =
          list.kind == Kind::Array &&
          std::all_of(list.items.begin(), list.items.end(),
                      [](const TomlValue& item) { return item.kind == Kind::String; });
      if (!strings) {
        return fail(list.line,
                    "feature `" + table->keys[i] + "` is not an array of strings");
      }
      // The lookup creates the feature even when its list is empty, so `fast = []` is still found
      // by later checks.
      std::vector<std::string>& entries = features_[table->keys[i]];
      for (const TomlValue& item : list.items) {
        entries.push_back(item.text);
        // Stored without the prefix, to compare with the plain names in optional_.
        if (item.text.starts_with("dep:")) named_by_dep_.insert(item.text.substr(4));
      }
    }
    return true;
  }

  // Cargo refuses an entry that names no feature (and is no `dep:` or
  // `name/feature` entry).
  bool entries_are_known() {
    // Passing this check is what lets enable() look up nested entries without testing for them.
    for (const auto& [name, entries] : features_) {
      for (const std::string& entry : entries) {
        if (!entry.starts_with("dep:") && entry.find('/') == std::string::npos &&
            !features_.contains(entry)) {
          return fail(0, "feature `" + name + "` includes `" + entry +
                             "`, which is neither a feature nor an optional dependency");
        }
      }
    }
    return true;
  }

  // Dependency tables may be optional; dev-dependencies cannot be.
  void read_optional_dependencies(const TomlValue& table) {
    // The names go into a set, so a dependency in several tables counts once, and being optional
    // in one of them is enough.
    for (const char* key : {"dependencies", "build-dependencies"}) {
      const TomlValue* dependencies = table.find(key);
      if (dependencies == nullptr || dependencies->kind != Kind::Table) continue;
      for (std::size_t i = 0; i < dependencies->keys.size(); ++i) {
        const TomlValue* optional = dependencies->values[i].find("optional");
        if (optional != nullptr && optional->is_true())
          optional_.insert(dependencies->keys[i]);
      }
    }
  }

  // Marks the feature before following its entries, so a cycle such as `a = ["b"]`, `b = ["a"]`
  // ends when `a` comes round again. The feature must be in features_, as `at` throws otherwise.
  void enable(const std::string& feature) {
    if (!enabled_.insert(feature).second) return;
    for (const std::string& entry : features_.at(feature)) apply(entry);
  }

  // One entry of a feature: another feature, `dep:name` (a dependency, no
  // feature), `name/feature` (a dependency's feature, which turns on the
  // dependency and so its own feature) or `name?/feature` (which does not).
  void apply(const std::string& entry) {
    if (entry.starts_with("dep:")) return;
    const std::size_t slash = entry.find('/');
    if (slash == std::string::npos) return enable(entry);
    const std::string dependency = entry.substr(0, slash);
    // The part before the slash keeps its question mark: `serde?/derive` gives `serde?`.
    if (dependency.ends_with('?')) return;
    // Under this condition read() has made sure that a feature with the dependency's name exists.
    // If a `dep:` entry names the dependency, it implies no feature and there is nothing to
    // enable.
    if (optional_.contains(dependency) && !named_by_dep_.contains(dependency))
      enable(dependency);
  }

  std::string_view label_;
  std::vector<std::string>& errors_;
  // Each feature with its entries as written, plus the implied features that read() adds.
  std::map<std::string, std::vector<std::string>> features_;
  std::set<std::string> optional_;
  std::set<std::string> named_by_dep_;
  // Serves both as the result and as the record of visited features that stops enable() from
  // recursing forever.
  std::set<std::string> enabled_;
};

// The names `unexpected_cfgs`'s `check-cfg` list declares in `lints`, a
// `[lints.rust]` table; false on an error.
bool read_check_cfg(const TomlValue* lints, std::string_view label,
                    std::vector<std::string>& declared,
                    std::vector<std::string>& errors) {
  const TomlValue* lint = lints == nullptr ? nullptr : lints->find("unexpected_cfgs");
  // The short form, `unexpected_cfgs = "warn"`, gives only a level and so declares no names.
  if (lint == nullptr || lint->kind == Kind::String) return true;
  const TomlValue* list = lint->find("check-cfg");
  if (list == nullptr) return true;
  if (list->kind != Kind::Array) {
    errors.push_back(at_line(label, list->line) + "`check-cfg` is not an array");
    return false;
  }
  for (const TomlValue& item : list->items) {
    const auto names =
        item.kind == Kind::String ? parse_check_cfg(item.text) : std::nullopt;
    // One unreadable entry fails the whole list. Names from earlier entries are already in
    // `declared` by then, so the caller must drop it.
    if (!names) {
      errors.push_back(at_line(label, item.line) + "cannot read check-cfg entry `" +
                       item.text + "` (expected 'cfg(NAME, ...)')");
      return false;
    }
    declared.insert(declared.end(), names->begin(), names->end());
  }
  return true;
}

// With null `errors` a failure is silent, which suits the search for a workspace, where a
// candidate that cannot be read is just passed over.
std::optional<TomlValue> read_toml(const std::filesystem::path& path,
                                   std::vector<std::string>* errors) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    if (errors) errors->push_back(at_line(path.string(), 0) + "cannot read the manifest");
    return std::nullopt;
  }
  const std::string text(std::istreambuf_iterator<char>(file), {});
  auto parsed = parse_toml(text);
  if (auto* error = std::get_if<TomlError>(&parsed)) {
    if (errors) {
      errors->push_back(at_line(path.string(), error->line) + error->message +
                        "; the crate's features are left undecided");
    }
    return std::nullopt;
  }
  return std::get<TomlValue>(std::move(parsed));
}

}  // namespace

// For `src/main.rs` seen from `/w/app` this tries `/w/app/src`, then `/w/app`, and returns
// `Cargo.toml`.
std::filesystem::path find_manifest(const std::filesystem::path& source) {
  std::error_code error;
  std::filesystem::path directory =
      std::filesystem::absolute(source, error).parent_path();
  for (;;) {
    std::filesystem::path candidate = directory / "Cargo.toml";
    if (std::filesystem::is_regular_file(candidate, error)) {
      // Named the way `source` is: relative to the working directory when it is.
      return source.is_absolute() ? candidate
                                  : std::filesystem::proximate(candidate, error);
    }
    // The root directory is its own parent, so without this test the loop would never end.
    if (!directory.has_relative_path()) return {};
    directory = directory.parent_path();
  }
}

CrateSettings crate_settings(const TomlValue& manifest, const TomlValue* workspace,
                             const FeatureSelection& selection, std::string_view label) {
  CrateSettings settings;
  const TomlValue* package = manifest.find("package");
  if (package == nullptr || package->kind != Kind::Table) {
    // A manifest with only a workspace is no error in itself. It becomes one when features were
    // asked for, as they would have nothing to apply to.
    if (selection.given()) {
      settings.errors.push_back(at_line(label, 0) +
                                "no [package] here, so no features to select");
    }
    return settings;
  }
  FeatureResolver features(label, settings.errors);
  const TomlValue* name = package->find("name");
  // read() has to succeed before select() runs, since select() relies on the complete feature
  // table.
  if (!features.read(manifest) ||
      !features.select(selection, name != nullptr ? std::string_view(name->text) : "")) {
    return settings;
  }
  // Cargo declares `feature` with every feature as its values, and `docsrs`.
  std::vector<std::string> declared{"feature", "docsrs"};
  const TomlValue* inherit = manifest.find_path({"lints", "workspace"});
  if (inherit != nullptr && inherit->is_true()) {
    // A missing workspace matters only on this branch; a manifest with its own lints works without
    // one.
    if (workspace == nullptr) {
      settings.errors.push_back(
          at_line(label, inherit->line) +
          "the lints come from the workspace, but no workspace manifest was found");
      return settings;
    }
    if (!read_check_cfg(workspace->find_path({"workspace", "lints", "rust"}), label,
                        declared, settings.errors)) {
      return settings;
    }
  } else if (!read_check_cfg(manifest.find_path({"lints", "rust"}), label, declared,
                             settings.errors)) {
    return settings;
  }
  for (const std::string& feature : features.enabled())
    settings.set.push_back(CfgEntry{"feature", feature});
  settings.declared = std::move(declared);
  return settings;
}

CrateSettings read_crate_settings(const std::filesystem::path& manifest,
                                  const FeatureSelection& selection) {
  CrateSettings settings;
  const std::optional<TomlValue> parsed = read_toml(manifest, &settings.errors);
  if (!parsed) return settings;
  // The workspace is the manifest itself, or the first above it with one.
  std::optional<TomlValue> workspace;
  if (parsed->find("workspace") == nullptr) {
    // From the absolute path: a manifest named relative to the working
    // directory (`Cargo.toml`) still has its workspace above it.
    std::error_code error;
    std::filesystem::path directory =
        std::filesystem::absolute(manifest, error).parent_path();
    while (directory.has_relative_path()) {
      // Moves up before looking, so the search starts above the manifest's own directory, which
      // has already been ruled out.
      directory = directory.parent_path();
      const std::filesystem::path candidate = directory / "Cargo.toml";
      if (!std::filesystem::is_regular_file(candidate, error)) continue;
      workspace = read_toml(candidate, nullptr);
      if (workspace && workspace->find("workspace") != nullptr) break;
      // Drops a manifest without `[workspace]`, so that it is not taken for the workspace if the
      // search ends here.
      workspace.reset();
    }
  }
  // Points into `parsed` or `workspace`, which both live until crate_settings returns.
  const TomlValue* workspace_manifest = parsed->find("workspace") != nullptr ? &*parsed
                                        : workspace                          ? &*workspace
                                                                             : nullptr;
  return crate_settings(*parsed, workspace_manifest, selection, manifest.string());
}

}  // namespace quillon::expand
