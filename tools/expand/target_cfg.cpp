/*
 * Builds the rustc command line, runs it through `run_program` and cuts the output into lines,
 * each parsed into a `CfgEntry`; one line that fails to parse discards the whole result.
 */
#include "target_cfg.h"

#include <chrono>
#include <cstdlib>

#include "process.h"

namespace quillon::expand {

std::optional<std::vector<CfgEntry>> query_target_cfg(const std::string& target) {
  const char* rustc = std::getenv("RUSTC");
  std::vector<std::string> argv{rustc != nullptr && *rustc != '\0' ? rustc : "rustc",
                                "--print", "cfg"};
  if (!target.empty()) argv.insert(argv.end(), {"--target", target});
  const auto printed = run_program(argv, "", std::chrono::seconds(30));
  if (!printed) return std::nullopt;
  std::vector<CfgEntry> entries;
  std::size_t start = 0;
  while (start < printed->size()) {
    std::size_t end = printed->find('\n', start);
    // A last line without a newline ends with the text; `start` then passes the size and the loop
    // stops.
    if (end == std::string::npos) end = printed->size();
    auto entry = parse_cfg_entry(std::string_view(*printed).substr(start, end - start));
    if (!entry) return std::nullopt;
    entries.push_back(std::move(*entry));
    start = end + 1;
  }
  return entries;
}

}  // namespace quillon::expand
