#include "impls/unused_name.h"

#include <gtest/gtest.h>

#include "support/token_text.h"

namespace quillon {
namespace {

using testing::token_text;
using testing::tokens;

TEST(UnusedName, TakesTheBaseUnlessTheDefinitionHoldsIt) {
  const struct {
    std::string_view definition;
    std::string_view name;
  } cases[] = {
      {"struct S { a: Vec<u8> }", "V"},
      {"struct S { a: V }", "V0"},
      {"struct S { a: Option<(u8, [V; 2])> }", "V0"},  // inside groups
      {"struct S { a: r#V }", "V0"},
      {"struct S { a: V, b: V0, c: V2 }", "V1"},
      {"struct S { a: V, b: V01, c: V1x, d: VV }", "V0"},  // not `V` and a number
      {"struct S { a: V, b: V00 }", "V0"},                 // `V00` is no spelling of 0
      {"struct S(V, V7);", "V0"},  // a suffix as large as the token count
      {"struct S { a: V0 }", "V"},
      {"enum V { A }", "V0"},
  };
  for (const auto& c : cases) {
    const TokenStream definition = tokens(c.definition);
    EXPECT_EQ(token_text(unused_name(definition.tokens(), "V")), c.name) << c.definition;
  }
}

TEST(UnusedName, AlwaysFindsAFreeNumber) {
  // Every number up to the token count taken but one past them.
  TokenStream definition;
  for (std::uint32_t number = 0; number < 50; ++number) {
    definition.numbered_ident("p", number).punct(',');
  }
  definition.ident("p");
  EXPECT_EQ(token_text(unused_name(definition.tokens(), "p")), "p50");
}

}  // namespace
}  // namespace quillon
