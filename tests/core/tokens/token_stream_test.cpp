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

TEST(TokenStream, CodeStopsAtTheEndOfItsViewAsAtTheEndOfALiteral) {
  // A view cut from longer text ends where it says, even inside a word or
  // before the second character of an operator; a literal at its '\0'.
  struct Case {
    const char* text;
    std::size_t size;
    const char* same_as;
  };
  for (const Case& row :
       {Case{"x::y", 2, "x:"}, Case{"a=>b", 2, "a="}, Case{"abc def", 2, "ab"},
        Case{"(a) b", 3, "(a)"}, Case{"f ->", 4, "f ->"}}) {
    TokenStream from_view;
    from_view.code(StringView(row.text, row.size));
    TokenStream from_literal;
    from_literal.code(row.same_as);
    EXPECT_EQ(describe(from_view.tokens()), describe(from_literal.tokens())) << row.text;
  }
  TokenStream joined;
  joined.code("x:");
  EXPECT_EQ(joined.tokens()[1].spacing(), Spacing::Alone);
}

TEST(Token, IsIdentComparesALiteralWholeAndOnlyAPlainIdentifier) {
  struct Case {
    Token token;
    const char* name;
    bool same;
  };
  for (const Case& row :
       {Case{Token::ident("where"), "where", true},
        Case{Token::ident("where"), "wher", false},
        Case{Token::ident("where"), "wherex", false},
        Case{Token::ident("r#where"), "where", false},
        Case{Token::numbered_ident("p", 0), "p0", false},
        Case{Token::numbered_ident("p", 0), "p", false},
        Case{Token::literal("where"), "where", false},
        // An identifier from the C interface may hold a
        // '\0'; the literal is not read past its own.
        Case{Token::ident(StringView("struct\0x", 8)), "struct", false}}) {
    EXPECT_EQ(row.token.is_ident(row.name), row.same) << row.name;
    EXPECT_EQ(row.token.is_ident(StringView(row.name)), row.same) << row.name;
  }
}

}  // namespace
}  // namespace quillon
