// Test support: token streams written as text, and token-by-token comparison.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tokens/token.h"
#include "tokens/token_stream.h"

namespace quillon::testing {

// Builds token trees from compact text: identifiers, integer and string
// literals, punctuation and bracketed groups. `::`, `->`, `=>` and `==` are a
// joined character and a lone one; every other punctuation character stands
// alone, and `~` joins the two characters around it (`>~>` is a joined `>`
// then `>`). A token followed by `@N` carries span N instead of the call site.
TokenStream tokens(std::string_view text);

// One line per token entry: kind, text, spacing or delimiter, span.
std::string describe(std::span<const Token> tokens);

// Full text of an identifier or literal, numbered ones included.
std::string token_text(const Token& token);

// The deepest nesting of groups in `trees`.
std::size_t group_depth(std::span<const Token> trees);

}  // namespace quillon::testing

// Compares kinds, texts, spacing, delimiters, group extents and spans.
#define EXPECT_TOKENS(actual, expected_text)  \
  EXPECT_EQ(                                  \
      ::quillon::testing::describe((actual)), \
      ::quillon::testing::describe(::quillon::testing::tokens(expected_text).tokens()))
