// What rustc sets for the target it compiles for.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cfg_predicate.h"

namespace quillon::expand {

// Runs `rustc --print cfg` (with `--target target` unless `target` is empty;
// the `RUSTC` environment variable names another rustc, as for cargo) and
// reads its lines. Nothing when rustc is missing, fails or prints something
// else.
std::optional<std::vector<CfgEntry>> query_target_cfg(const std::string& target);

}  // namespace quillon::expand
