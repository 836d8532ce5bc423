// quillon-expand: prints what #[derive(Enum)] generates for Rust source.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cargo_manifest.h"
#include "expand_source.h"
#include "options.h"
#include "target_cfg.h"

namespace {

using quillon::expand::BuildSettings;
using quillon::expand::Configuration;
using quillon::expand::CrateSettings;
using quillon::expand::Options;

constexpr int kExitFailedExpansion = 1;
// Outranks 1: an unreadable file sets it whatever the status was, while failed expansions set 1
// only if the status is still 0.
constexpr int kExitUsageOrIo = 2;

// Empty on success, else why the input could not be read.
std::string read_input(const std::string& name, std::string& contents) {
  if (name == "-") {
    contents.assign(std::istreambuf_iterator<char>(std::cin), {});
    return std::cin.bad() ? "read error" : "";
  }
  // The overload taking an error code does not throw. A missing path simply counts as no directory
  // here, and opening it below gives the reason.
  std::error_code error;
  if (std::filesystem::is_directory(name, error)) return "is a directory";
  std::ifstream file(name, std::ios::binary);
  if (!file) return std::strerror(errno);
  contents.assign(std::istreambuf_iterator<char>(file), {});
  return file.bad() ? "read error" : "";
}

// The configuration of the crate of each file: the command line's, with what
// the crate's Cargo.toml adds. Each manifest is read once, and its errors
// are reported with the first file that needs it.
class CrateConfigurations {
 public:
  explicit CrateConfigurations(const Options& options) : options_(options) {}

  // Errors are appended to `errors`.
  Configuration for_file(const std::string& name, std::string& errors) {
    BuildSettings settings = options_.build;
    // A manifest named on the command line wins for every file, standard input included. Otherwise
    // standard input has no directory to search from, so its path stays empty.
    const std::filesystem::path manifest =
        !options_.manifest_path.empty() ? std::filesystem::path(options_.manifest_path)
        : name == "-"                   ? std::filesystem::path()
                                        : quillon::expand::find_manifest(name);
    if (manifest.empty()) {
      // Having no manifest is fine by itself; it becomes an error only when features were asked
      // for.
      if (options_.features.given()) {
        errors += (name == "-" ? "<stdin>" : name) +
                  ": error: no Cargo.toml to select features in (--manifest-path names "
                  "one)\n";
      }
    } else {
      // `first` is true only for the insertion. A second file with the same manifest path reuses
      // the stored settings and does not repeat the errors.
      auto [at, first] = crates_.try_emplace(manifest.string());
      if (first) {
        at->second = quillon::expand::read_crate_settings(manifest, options_.features);
        for (const std::string& error : at->second.errors) errors += error + "\n";
      }
      const CrateSettings& crate = at->second;
      settings.set.insert(settings.set.end(), crate.set.begin(), crate.set.end());
      settings.declared.insert(settings.declared.end(), crate.declared.begin(),
                               crate.declared.end());
    }
    // The callback captures `this`, so a returned configuration must not outlive this object. The
    // query runs at the first call and its result then serves every file.
    return Configuration(std::move(settings), [this] {
      if (!target_) target_ = quillon::expand::query_target_cfg(options_.target);
      return *target_;
    });
  }

 private:
  const Options& options_;
  std::map<std::string, CrateSettings> crates_;
  // The outer optional tells whether the query has run, the inner one whether it gave names. A
  // failed query is thus remembered and not run again for the next file.
  std::optional<std::optional<std::vector<quillon::expand::CfgEntry>>> target_;
};

int run(const Options& options) {
  CrateConfigurations crates(options);
  std::vector<std::string> files = options.files;
  if (files.empty()) files.emplace_back("-");
  int status = 0;
  std::size_t expanded = 0, failed = 0;
  bool first_output = true;
  for (const std::string& name : files) {
    std::string source;
    if (const std::string problem = read_input(name, source); !problem.empty()) {
      std::cerr << "quillon-expand: cannot read '" << name << "': " << problem << "\n";
      status = kExitUsageOrIo;
      continue;
    }
    const std::string label = name == "-" ? "<stdin>" : name;
    std::string crate_errors;
    const Configuration configuration = crates.for_file(name, crate_errors);
    if (!crate_errors.empty()) {
      // Bad crate settings do not skip the file: it is still expanded with the configuration at
      // hand.
      std::cerr << crate_errors;
      if (status == 0) status = kExitFailedExpansion;
    }
    const auto report =
        quillon::expand::expand_source(label, source, options, configuration);
    if (!report.output.empty()) {
      // A blank line separates the readable output of two files; files that print nothing do not
      // count.
      if (!first_output && !options.raw) std::cout << '\n';
      // Flushed so that the code of this file is out before its errors go to standard error.
      std::cout << report.output << std::flush;
      first_output = false;
    }
    std::cerr << report.errors;
    expanded += report.expanded;
    failed += report.failed;
    if ((report.failed > 0 || report.lex_failed) && status == 0)
      status = kExitFailedExpansion;
  }
  if (options.summary) {
    std::cerr << "quillon-expand: " << expanded << " expanded, " << failed << " failed\n";
  }
  // As SIGPIPE is ignored, a reader that closed the pipe shows up here as a failed stream. This
  // status replaces any earlier one.
  if (!std::cout.good()) {
    std::cerr << "quillon-expand: cannot write the output\n";
    return kExitUsageOrIo;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // A rustfmt that exits early must not take this process down with it.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string_view> args(argv + 1, argv + argc);
  auto parsed = quillon::expand::parse_options(args);
  if (auto* error = get_if<quillon::expand::UsageError>(&parsed)) {
    std::cerr << "quillon-expand: " << error->message
              << "\nTry 'quillon-expand --help' for more information.\n";
    return kExitUsageOrIo;
  }
  const Options& options = get<Options>(parsed);
  // Help is looked at only after the whole line has parsed, so `--help --bogus` is still a usage
  // error with status 2.
  if (options.help) {
    std::cout << quillon::expand::kHelpText;
    return 0;
  }
  return run(options);
}
