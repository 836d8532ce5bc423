/*
 * Runs the derive on definitions written as text, where `name@N` numbers a token's span, and
 * checks the token stream or error message that comes back. expand() serves tests that want a
 * stream and failure() those that want a refusal. Both report the opposite outcome as a non-fatal
 * failure and return an empty value, so the calling test runs on. Tests that slice the output
 * therefore assert its size first.
 */
#include "lib/derive_quillon.h"

#include <gtest/gtest.h>

#include "support/token_text.h"

namespace quillon {
namespace {

using testing::describe;
using testing::tokens;

TokenStream expand(std::string_view input_text) {
  const TokenStream input = tokens(input_text);
  DeriveResult result = derive_quillon(input.tokens());
  if (auto* failure = get_if<DeriveFailure>(&result)) {
    // FAIL() would not compile here, since it returns without a value; ADD_FAILURE() leaves the
    // return to the next line.
    ADD_FAILURE() << "expansion failed: " << failure->message;
    return {};
  }
  return get<TokenStream>(std::move(result));
}

std::string failure(std::string_view input_text) {
  const TokenStream input = tokens(input_text);
  DeriveResult result = derive_quillon(input.tokens());
  if (auto* failure = get_if<DeriveFailure>(&result)) return failure->message;
  ADD_FAILURE() << "expected a failure for " << input_text;
  return {};
}

// A union goes through expand(), not failure(): the derive answers it with a stream that holds the
// error, not with a DeriveFailure.
TEST(DeriveQuillon, UnionGetsACompileErrorAndNothingOfItsOwn) {
  // The error's tokens are all the call site's: the union's name and fields
  // (spans 1 to 5) appear nowhere.
  EXPECT_TOKENS(
      expand("union U@1 { a@2: u32@3, b@4: f32@5 }").tokens(),
      R"(compile_error! { "#[derive(Enum)] is only defined for enums and structs" })");
}

// A tuple struct starts its product with `1usize` and a struct with named fields ends with it.
// Going from no variants to one unit variant moves the enum's first term from `0usize` to
// `1usize`.
TEST(DeriveQuillon, DispatchesByKindOfDefinition) {
  const struct {
    std::string_view definition;
    std::string_view length;
  } cases[] = {
      {"struct S@1;", "1usize"},
      {"struct S@1 {}", "1usize"},
      {"struct S@1(bool@2);", "(1usize * <bool@2 as ::quillon::Enum> ::LENGTH)"},
      {"struct S@1 { bar@2: bool@3 }", "(<bool@3 as ::quillon::Enum> ::LENGTH * 1usize)"},
      {"enum E@1 {}", "(0usize + 0)"},
      {"enum E@1 { A@2 }", "(1usize + 0)"},
  };
  for (const auto& c : cases) {
    const TokenStream out = expand(c.definition);
    // `#[automatically_derived] impl ::quillon::Enum for «name» { const LENGTH:
    // ::quillon::usize =` is 16 entries; the length follows.
    ASSERT_GT(out.size(), 23u) << c.definition;
    const TokenStream expected = tokens(c.length);
    EXPECT_EQ(describe(out.tokens().subspan(23, expected.size())),
              describe(expected.tokens()))
        << c.definition;
  }
}

TEST(DeriveQuillon, AttributesVisibilityAndDocsChangeNothing) {
  const std::string plain = describe(expand("enum A@1 { B@2, C@3 }").tokens());
  const std::string_view decorated[] = {
      "#[repr(u8)] pub enum A@1 { B@2, C@3 }",
      R"(#[doc = " Docs."] #[derive(Clone)] pub(crate) enum A@1 { #[doc = "b"] B@2, C@3 = 7, })",
      "pub(in crate::a) enum A@1 { B@2 = 10, #[cfg_attr(x, y)] C@3 = 20 }",
  };
  for (std::string_view definition : decorated) {
    EXPECT_EQ(describe(expand(definition).tokens()), plain) << definition;
  }
}

TEST(DeriveQuillon, GenericsAndWhereClauseAreNotCarriedIntoTheImpls) {
  const TokenStream out = expand("enum E@1<T> where T: Copy { A@2(T@3) }");
  const TokenStream header =
      tokens("#[automatically_derived] impl ::quillon::Enum for E@1");
  ASSERT_GT(out.size(), header.size());
  EXPECT_EQ(describe(out.tokens().subspan(0, header.size())), describe(header.tokens()));
  // The entry right after the name has to be the impl's body, so neither `<T>` nor a where clause
  // can stand between them.
  EXPECT_TRUE(out.tokens()[header.size()].is_group(Delimiter::Brace));
}

TEST(DeriveQuillon, InputThatDoesNotParseFailsWithTheFramedParserError) {
  const std::string_view rejected[] = {
      "enum", "struct S; struct T;", "enum E { A } extra", "fn f() {}", "struct S { a }",
  };
  for (std::string_view input : rejected) {
    const std::string message = failure(input);
    EXPECT_TRUE(
        message.starts_with("called `Result::unwrap()` on an `Err` value: Error(\""))
        << input << " => " << message;
    // The text between prefix and suffix is left open, so rewording a parser message does not
    // break this test.
    EXPECT_TRUE(message.ends_with("\")")) << input << " => " << message;
  }
}

}  // namespace
}  // namespace quillon
