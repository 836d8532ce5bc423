// quillon-expand: prints what #[derive(Enum)] generates for Rust source.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "expand_source.h"
#include "options.h"
#include "target_cfg.h"

namespace {

using quillon::expand::Options;

constexpr int kExitFailedExpansion = 1;
constexpr int kExitUsageOrIo = 2;

// Empty on success, else why the input could not be read.
std::string read_input(const std::string& name, std::string& contents) {
  if (name == "-") {
    contents.assign(std::istreambuf_iterator<char>(std::cin), {});
    return std::cin.bad() ? "read error" : "";
  }
  std::error_code error;
  if (std::filesystem::is_directory(name, error)) return "is a directory";
  std::ifstream file(name, std::ios::binary);
  if (!file) return std::strerror(errno);
  contents.assign(std::istreambuf_iterator<char>(file), {});
  return file.bad() ? "read error" : "";
}

int run(const Options& options) {
  const quillon::expand::Configuration configuration(
      options.build, [&] { return quillon::expand::query_target_cfg(options.target); });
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
    const auto report =
        quillon::expand::expand_source(label, source, options, configuration);
    if (!report.output.empty()) {
      if (!first_output && !options.raw) std::cout << '\n';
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
  if (options.help) {
    std::cout << quillon::expand::kHelpText;
    return 0;
  }
  return run(options);
}
