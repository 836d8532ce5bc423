// Fixed code with groups: the generators write their fixed structures as one
// text, which must give the tokens that building them group by group gives.
#include "tokens/token_stream.h"

#include <gtest/gtest.h>

#include "support/token_text.h"

namespace quillon {
namespace {

using testing::describe;
using testing::tokens;

TEST(TokenStream, CodeBuildsTheGroupsItsBracketsPair) {
  TokenStream by_groups;
  by_groups.punct('#').group(Delimiter::Bracket, [](TokenStream& attr) {
    attr.ident("allow").group(Delimiter::Parenthesis,
                              [](TokenStream& list) { list.code("clippy::modulo_one"); });
  });
  by_groups.code("fn f").group(Delimiter::Parenthesis, [](TokenStream&) {});
  by_groups.code("-> [u8; 2]").group(Delimiter::Brace, [](TokenStream& body) {
    body.group(Delimiter::Bracket, [](TokenStream& array) { array.code("0, 1"); });
  });
  TokenStream by_code;
  by_code.code("#[allow(clippy::modulo_one)] fn f() -> [u8; 2] { [0, 1] }");
  EXPECT_EQ(describe(by_code.tokens()), describe(by_groups.tokens()));
  EXPECT_EQ(
      describe(by_code.tokens()),
      describe(
          tokens("#[allow(clippy::modulo_one)] fn f() -> [u8; 2] { [0, 1] }").tokens()));
}

TEST(TokenStream, CodeWhoseBracketsDoNotPairIsAnInternalError) {
  for (const char* text : {"f(", "f)", "(]", "{ [ }", "(((((((((x)))))))))"}) {
    TokenStream out;
    EXPECT_THROW(out.code(text), InternalError) << text;
  }
}

}  // namespace
}  // namespace quillon
