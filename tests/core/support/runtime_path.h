// Test support: what the output must be under `#[quillon(crate = "...")]`.
#pragma once

#include <span>

#include "tokens/token.h"
#include "tokens/token_stream.h"

namespace quillon::testing {

// `trees`, the output without the attribute, with every `::quillon` the core
// wrote (at the call site) replaced by `path`.
TokenStream with_runtime_path(std::span<const Token> trees, std::span<const Token> path);

}  // namespace quillon::testing
