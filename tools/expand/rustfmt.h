// Formats Rust code with `rustfmt` from the PATH, when there is one.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace quillon::expand {

// The formatted code, or nothing when rustfmt is missing, fails or takes
// longer than `timeout` (it is then killed). Runs
// `rustfmt --edition 2021 --emit stdout` directly (no shell) with `code` on its
// standard input.
std::optional<std::string> run_rustfmt(std::string_view code,
                                       std::chrono::milliseconds timeout);

}  // namespace quillon::expand
