// Runs a program from the PATH with a time limit, for the tools that the
// expander consults (rustfmt, rustc).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::expand {

// What `argv` (argv[0] looked up on the PATH, no shell) prints on its
// standard output with `input` on its standard input, or nothing when it is
// missing, exits with another status than 0 or takes longer than `timeout`
// (it is then killed). Its standard error is discarded.
std::optional<std::string> run_program(const std::vector<std::string>& argv,
                                       std::string_view input,
                                       std::chrono::milliseconds timeout);

}  // namespace quillon::expand
