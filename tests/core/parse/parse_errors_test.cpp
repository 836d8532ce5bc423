// Inputs that are no definition: each gets one clear message, never a crash.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "parse/parse_definition.h"
#include "parse/parse_test_support.h"

namespace quillon {
namespace {

using parse_testing::Case;
using parse_testing::expect_errors;
using parse_testing::expect_summaries;
using parse_testing::parse_summary;

TEST(ParseErrors, RejectedInputsAndTheirMessages) {
  const Case cases[] = {
      {"", "expected `struct`, `enum` or `union`, found end of input"},
      {"fn f() {}", "expected `struct`, `enum` or `union`, found `fn`"},
      {"pub(crate) fn f();", "expected `struct`, `enum` or `union`, found `fn`"},
      {"enum", "expected a name after `enum`, found end of input"},
      {"struct 3;", "expected a name after `struct`, found `3`"},
      {"struct S",
       "expected `{`, `(` or `;` after the struct's name, found end of input"},
      {"struct S = 1;", "expected `{`, `(` or `;` after the struct's name, found `=`"},
      {"struct S(u8)",
       "expected `;` after the fields of a tuple struct, found end of input"},
      {"enum E;", "expected `{` after the enum's name, found `;`"},
      {"# struct S;", "expected `[` after `#`, found `struct`"},
      {"#![x] struct S;", "an inner attribute `#![...]` cannot stand here; use `#[...]`"},
      {"struct S { a }", "expected `:` after field `a`, found `}`"},
      {"struct S { a:: u8 }", "expected `:` after field `a`, found `:`"},
      {"struct S { 1: u8 }", "expected a field name, found `1`"},
      {"struct S { a: }", "expected a type, found `}`"},
      {"struct S { a: u8; b: u8 }",
       "expected `,` or `}` after the type of field `a`, found `;`"},
      {"struct S { a: u8 b: u8 }",
       "expected `,` or `}` after the type of field `a`, found `b`"},
      {"struct S(u8; u8);", "expected `,` or `)` after field type, found `;`"},
      {"struct S { a: Vec<u8 }", "expected `>` to close a `<`, found `}`"},
      {"struct S { a: Vec<u8>> }",
       "expected `,` or `}` after the type of field `a`, found `>`"},
      {"struct S { a: <T as X }", "expected `>` to close a `<`, found `}`"},
      {"struct S< { a: u8 }", "expected a generic parameter, found `{`"},
      {"struct S<T: Tr<u8 { a: u8 }", "expected `>` to close a `<`, found end of input"},
      {"enum E { A = f::<u8 }", "expected `>` to close a `<`, found `}`"},
      {"struct S<T = >;", "expected a default after `=`, found `>`"},
      {"struct S { a: $() }", "expected a type, found `}`"},
      {"struct S { a: 3 }", "expected a type, found `3`"},
      {"struct S { a: u8 = }", "expected a default value, found `}`"},
      {"struct S<T { }", "expected `,` or `>` after a generic parameter, found `{`"},
      {"struct S<3>;", "expected a generic parameter, found `3`"},
      {"struct S<const 3: u8>;",
       "expected a name after `const` in generic parameters, found `3`"},
      {"struct S<const N>;", "expected `:` after a const parameter, found `>`"},
      {"struct S<T> where T Copy;",
       "expected `:` after a type in a where clause, found `Copy`"},
      {"struct S<'a> where 'a;",
       "expected `:` after a lifetime in a where clause, found `;`"},
      {"enum E<T> where T",
       "expected `:` after a type in a where clause, found end of input"},
      {"enum E { 1 }", "expected a variant name, found `1`"},
      {"enum E { A B }", "expected `,` or `}` after variant `A`, found `B`"},
      {"enum E { A = , B }", "expected a discriminant, found `,`"},
      {"enum E { A = }", "expected a discriminant, found `}`"},
      {"enum E { #[a] }", "expected a variant name, found `}`"},
      {"enum E { A(u8 u8) }", "expected `,` or `)` after field type, found `u8`"},
  };
  expect_errors(cases);
}

// Types are skipped, not checked: what the compiler would refuse before any
// derive runs is copied as written, for the compiler to report. Only where a
// type ends is looked for, and a missing type or an unclosed `<` is refused.
TEST(ParseErrors, MalformedTypesAreCopiedAsWritten) {
  const Case cases[] = {
      {"struct S { a: [u8; ], b: [u8, 3], c: [u8; 3, 4], d: (u8 u16) }",
       "struct S { a: [ u8 ; ]; b: [ u8 , 3 ]; c: [ u8 ; 3 , 4 ]; d: ( u8 u16 ) }"},
      {"struct S { a: *u8, b: <T as X>, c: Foo<-x> }",
       "struct S { a: * u8; b: < T as X >; c: Foo <- x > }"},
      {"struct S(fn, unsafe u8, dyn, for u8);", "struct S (fn; unsafe u8; dyn; for u8)"},
      {"struct S<T: (Copy Clone)>(T);", "struct S (T)"},
  };
  expect_summaries(cases);
}

TEST(ParseErrors, LeftoverTokensAfterTheDefinition) {
  const Case cases[] = {
      {"struct S; struct T;", "unexpected token after definition: `struct`"},
      {"enum E { A } extra", "unexpected token after definition: `extra`"},
      {"struct S { a: u8 };", "unexpected token after definition: `;`"},
      {"struct S(u8); (u8)", "unexpected token after definition: `(`"},
  };
  expect_errors(cases);
}

TEST(ParseErrors, LongLiteralsAreCutInMessages) {
  EXPECT_EQ(
      parse_summary("struct S { a: \"0123456789012345678901234567890123456789xyz\" }"),
      "error: expected a type, found `\"012345678901234567890123456789012345678...`");
}

// Inputs the compiler rejects before any derive sees them, so that the
// parser's exact reading of them may change.
TEST(ParseErrors, InputsTheCompilerRejectsFirst) {
  // Accepting these would drop the variant, or run a `<` that never closes
  // to the end of the input.
  for (std::string_view source : {"enum E { #![x] A }", "struct S< { a: u8 }"}) {
    EXPECT_TRUE(parse_summary(source).starts_with("error: ")) << source;
  }
  // Whatever the outcome, read without a crash: a lifetime argument, a
  // bounded one and a type macro without a body, each at the end of its group.
  for (std::string_view source :
       {"struct S(Foo<'a);", "struct S(Foo<'a: 'b>);", "struct S { a: m! }"}) {
    EXPECT_FALSE(parse_summary(source).empty()) << source;
  }
}

// The core's own numbered tokens (`5usize`, `p0`) are named in full, number
// and suffix in source order, as the output spells them.
TEST(ParseErrors, NumberedTokensAreNamedAsWritten) {
  const struct {
    Token found;
    std::string_view message;
  } cases[] = {
      {Token::numbered_literal(5, "usize"),
       "expected `{`, `(` or `;` after the struct's name, found `5usize`"},
      {Token::numbered_literal(12, ""),
       "expected `{`, `(` or `;` after the struct's name, found `12`"},
      {Token::numbered_ident("p", 0),
       "expected `{`, `(` or `;` after the struct's name, found `p0`"},
  };
  for (const auto& c : cases) {
    const Token tokens[] = {Token::ident("struct"), Token::ident("S"), c.found};
    auto parsed = parse_definition(tokens);
    ASSERT_TRUE(holds_alternative<ParseError>(parsed));
    EXPECT_EQ(get<ParseError>(parsed).message, c.message);
  }
}

}  // namespace
}  // namespace quillon
