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

// The token after `found` is the first one that does not fit, so each such row also pins how far
// the parser got. At the end of a group it is the closing delimiter: `struct S { a }` reports `}`.
// A `<` forms no group, so in `struct S<T: Tr<u8 { a: u8 }` the search for `>` runs past the
// braces to the end of input.
TEST(ParseErrors, RejectedInputsAndTheirMessages) {
  // Joined punctuation is not taken for its first character where that would change the meaning:
  // `a:: u8` is refused although a `:` follows the name. In `Vec<u8>>` the first `>` closes the
  // type and the second is reported as left over. An empty macro fragment `$()` counts as nothing,
  // so the message names the `}` after it.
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
  // Wrong tokens inside brackets or parentheses do not matter, because a group is stepped over
  // whole: `[u8; 3, 4]` is one type despite its comma. `<T as X>` without a `::` after it still
  // ends at the field's comma. The bound `(Copy Clone)` is skipped the same way and, like other
  // generics, does not show in the summary.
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

// One definition has to use up the whole input. Its form decides where it ends: a tuple struct
// includes its `;`, but a struct with braces ends at the `}`, so a `;` after that is already left
// over. Unions are the exception, since nothing after their name is read.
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
  // The literal is 45 characters long with its quotes. The message keeps the first 40, the opening
  // quote and 39 digits, and puts `...` in place of the rest, so the closing quote is gone too.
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
    // Compares the prefix alone: the wording may change, but accepting one of these inputs may
    // not.
    EXPECT_TRUE(parse_summary(source).starts_with("error: ")) << source;
  }
  // Whatever the outcome, read without a crash: a lifetime argument, a
  // bounded one and a type macro without a body, each at the end of its group.
  for (std::string_view source :
       {"struct S(Foo<'a);", "struct S(Foo<'a: 'b>);", "struct S { a: m! }"}) {
    // Either outcome gives some text, so an error and a summary both pass. What is tested is that
    // the call comes back.
    EXPECT_FALSE(parse_summary(source).empty()) << source;
  }
}

// The core's own numbered tokens (`5usize`, `p0`) are named in full, number
// and suffix in source order, as the output spells them.
TEST(ParseErrors, NumberedTokensAreNamedAsWritten) {
  // The tokens are made by their factories, not read from source text, so this table holds a
  // `Token` where the others hold a string. An empty suffix adds nothing: `numbered_literal(12,
  // "")` is named `12`.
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
    // The third token stands where the struct's body or `;` has to come, so it is certain to be
    // the one the message names.
    const Token tokens[] = {Token::ident("struct"), Token::ident("S"), c.found};
    auto parsed = parse_definition(tokens);
    // An `ASSERT`, because the next line takes the error out of the result and needs one to be
    // there.
    ASSERT_TRUE(holds_alternative<ParseError>(parsed));
    EXPECT_EQ(get<ParseError>(parsed).message, c.message);
  }
}

// The input token of span `span`, printed; a group as its opening delimiter.
std::string token_with_span(std::span<const Token> input, SpanId span) {
  // The input lists the contents of groups too, so a token deep inside an attribute is found by
  // this flat loop. The first token with the span is the one printed.
  for (const Token& token : input) {
    if (token.span() != span) continue;
    if (!token.is_group()) return parse_testing::print(std::span<const Token>(&token, 1));
    // Lets the tables write `[` for the whole bracket of an attribute and `(` for a parenthesised
    // group.
    return std::string(1, opening_char(token.delimiter()));
  }
  // Equal to no expected token, so a wrong span fails the comparison and its number appears in the
  // output.
  return "no token of span " + std::to_string(span);
}

// `#[quillon(...)]` as the compiler lets it through to the derive, which
// refuses it: each message says what is expected and is located from one
// input token (`first`) to another (`last`), where the compiler shows it.
TEST(ParseErrors, MisusedQuillonAttributesAreLocatedAtTheirTokens) {
  // A misplaced or malformed attribute is marked as a whole, from its `#` to its bracket group. An
  // error inside the list is marked at its own token. After `crate`, the range runs from `crate`
  // to the token that does not fit; when that is the closing `)`, which is no token of the list,
  // the range stays on `crate`.
  const struct {
    // Some rows differ by little. `"q"x` is one literal with a suffix and is refused as the string
    // itself, while `"q" x` is a good string followed by a token that does not belong. `==` is not
    // taken for `=`. An empty `#[quillon()]` is accepted on the definition but refused on a field,
    // because there the place is wrong, whatever the list says.
    std::string_view source;
    std::string_view message;
    std::string_view first;
    std::string_view last;
  } cases[] = {
      // Not a list.
      {"#[quillon] struct S;", "expected `#[quillon(crate = \"path\")]`", "#", "["},
      {"#[quillon = \"q\"] struct S;", "expected `#[quillon(crate = \"path\")]`", "#",
       "["},
      {"#[quillon[crate = \"q\"]] struct S;", "expected `#[quillon(crate = \"path\")]`",
       "#", "["},
      {"#[quillon{crate = \"q\"}] struct S;", "expected `#[quillon(crate = \"path\")]`",
       "#", "["},
      // Not a key, or another key.
      {"#[quillon(3)] struct S;",
       "expected `crate = \"path\"` in `#[quillon(...)]`, found `3`", "3", "3"},
      {"#[quillon(\"q\")] struct S;",
       "expected `crate = \"path\"` in `#[quillon(...)]`, found `\"q\"`", "\"q\"",
       "\"q\""},
      {"#[quillon((crate = \"q\"))] struct S;",
       "expected `crate = \"path\"` in `#[quillon(...)]`, found `(`", "(", "("},
      {"#[quillon(, crate = \"q\")] struct S;",
       "expected `crate = \"path\"` in `#[quillon(...)]`, found `,`", ",", ","},
      {"#[quillon(crat = \"q\")] struct S;",
       "unknown key `crat` in `#[quillon(...)]`: the one key is `crate = \"path\"`",
       "crat", "crat"},
      {"#[quillon(rename = \"q\")] struct S;",
       "unknown key `rename` in `#[quillon(...)]`: the one key is `crate = \"path\"`",
       "rename", "rename"},
      // `crate` without its string.
      {"#[quillon(crate)] struct S;", "expected `= \"path\"` after `crate`, found `)`",
       "crate", "crate"},
      {"#[quillon(crate \"q\")] struct S;",
       "expected `= \"path\"` after `crate`, found `\"q\"`", "crate", "\"q\""},
      {"#[quillon(crate: \"q\")] struct S;",
       "expected `= \"path\"` after `crate`, found `:`", "crate", ":"},
      {"#[quillon(crate == \"q\")] struct S;",
       "expected `= \"path\"` after `crate`, found `=`", "crate", "="},
      {"#[quillon(crate =)] struct S;",
       "expected the runtime's path as a string after `crate =`, such as "
       "`\"my_lib::quillon\"`, found `)`",
       "crate", "crate"},
      {"#[quillon(crate = 3)] struct S;",
       "expected the runtime's path as a string after `crate =`, such as "
       "`\"my_lib::quillon\"`, found `3`",
       "crate", "3"},
      {"#[quillon(crate = q)] struct S;",
       "expected the runtime's path as a string after `crate =`, such as "
       "`\"my_lib::quillon\"`, found `q`",
       "crate", "q"},
      {"#[quillon(crate = b\"q\")] struct S;",
       "expected the runtime's path as a string after `crate =`, such as "
       "`\"my_lib::quillon\"`, found `b\"q\"`",
       "crate", "b\"q\""},
      {"#[quillon(crate = br\"q\")] struct S;",
       "expected the runtime's path as a string after `crate =`, such as "
       "`\"my_lib::quillon\"`, found `br\"q\"`",
       "crate", "br\"q\""},
      {"#[quillon(crate = c\"q\")] struct S;",
       "expected the runtime's path as a string after `crate =`, such as "
       "`\"my_lib::quillon\"`, found `c\"q\"`",
       "crate", "c\"q\""},
      {"#[quillon(crate = 'q')] struct S;",
       "expected the runtime's path as a string after `crate =`, such as "
       "`\"my_lib::quillon\"`, found `'q'`",
       "crate", "'q'"},
      {"#[quillon(crate = \"q\"x)] struct S;",
       "expected the runtime's path as a string after `crate =`, such as "
       "`\"my_lib::quillon\"`, found `\"q\"x`",
       "crate", "\"q\"x"},
      // After the string, only a comma.
      {"#[quillon(crate = \"q\" x)] struct S;",
       "expected `,` or `)` after `crate = \"...\"`, found `x`", "x", "x"},
      {"#[quillon(crate = \"q\"; crate = \"r\")] struct S;",
       "expected `,` or `)` after `crate = \"...\"`, found `;`", ";", ";"},
      // Given twice, in one attribute or two.
      {"#[quillon(crate = \"a\", crate = \"b\")] struct S;",
       "`crate` is given twice: the runtime has one path", "crate", "crate"},
      {"#[quillon(crate = \"a\")] #[quillon(crate = \"a\")] enum E { A }",
       "`crate` is given twice: the runtime has one path", "crate", "crate"},
      // Anywhere but on the definition.
      {"enum E { #[quillon(crate = \"q\")] A }",
       "`#[quillon(...)]` belongs on the struct or enum, not on a variant", "#", "["},
      {"enum E { A(#[quillon] bool) }",
       "`#[quillon(...)]` belongs on the struct or enum, not on a field", "#", "["},
      {"struct S { #[doc = \"d\"] #[quillon()] a: bool }",
       "`#[quillon(...)]` belongs on the struct or enum, not on a field", "#", "["},
      {"struct S<#[quillon] T>(T);",
       "`#[quillon(...)]` belongs on the struct or enum, not on a generic parameter", "#",
       "["},
      {"struct S<'a, #[quillon(crate = \"q\")] const N: usize>(&'a u8);",
       "`#[quillon(...)]` belongs on the struct or enum, not on a generic parameter", "#",
       "["},
      {"struct S<T>(T) where #[quillon] T: Copy;",
       "`#[quillon(...)]` belongs on the struct or enum, not on a where predicate", "#",
       "["},
  };
  for (const auto& c : cases) {
    // Kept until the end of the round, because the spans of the error are looked up in these
    // tokens after parsing.
    const parse_testing::Input input(c.source);
    auto parsed = parse_definition(input.tokens());
    // Stops the test here if the source was accepted, since the checks below read the error.
    ASSERT_TRUE(holds_alternative<ParseError>(parsed)) << c.source;
    const ParseError& error = get<ParseError>(parsed);
    EXPECT_EQ(std::string_view(error.message.view()), c.message) << c.source;
    // The text and the position are checked separately: a message can be right while it points at
    // the wrong token.
    EXPECT_TRUE(error.located) << c.source;
    EXPECT_EQ(token_with_span(input.tokens(), error.first), c.first) << c.source;
    EXPECT_EQ(token_with_span(input.tokens(), error.last), c.last) << c.source;
  }
}

// A string that spells no path: the error points at the string.
TEST(ParseErrors, RuntimePathsThatAreNoPathAreLocatedAtTheString) {
  // The path is refused as it is written. Escapes are not decoded, so `"a\x3a:b"` is no path
  // although `\x3a` is a colon, and letters outside ASCII are refused. `super` may follow `self`
  // or another `super`, but not `crate` or a plain name. The raw form helps for `fn` or `struct`,
  // but not for `crate`, `self`, `Self` or `_`.
  const struct {
    // Includes the quotes, because the same text is used three times: in the source, after `found`
    // in the message, and as the token that the error points at.
    std::string_view path;  // as the string literal is written
    // Empty for the rows that share the general message, which the loop builds from `path`. A
    // keyword that could be written raw has its own message, whether it comes first, as in
    // `dyn::a`, or last, as in `my::struct`.
    std::string_view message;
  } cases[] = {
      {"\"\"", ""},
      {"\" \"", ""},
      {"\"a b\"", ""},
      {"\"a::\"", ""},
      {"\"::\"", ""},
      {"\"a:::b\"", ""},
      {"\"a:b\"", ""},
      {"\"3x\"", ""},
      {"\"a::3\"", ""},
      {"\"a-b\"", ""},
      {"\"a::<T>\"", ""},
      {"\"a\\x3a:b\"", ""},
      {"\"na\u00efve\"", ""},
      {"\"r#\"", ""},
      {"\"r#-a\"", ""},
      {"\"r#fn::super\"", ""},
      // `crate`, `self` and `super` begin a path, which `super` may continue.
      {"\"::crate\"", ""},
      {"\"::super::a\"", ""},
      {"\"a::crate\"", ""},
      {"\"a::self\"", ""},
      {"\"a::super\"", ""},
      {"\"crate::super\"", ""},
      {"\"self::self\"", ""},
      {"\"Self\"", ""},
      {"\"_\"", ""},
      {"\"a::_\"", ""},
      {"\"r#crate\"", ""},
      {"\"r#self::a\"", ""},
      {"\"r#Self\"", ""},
      {"\"r#_\"", ""},
      // Other keywords are written as raw identifiers.
      {"\"fn\"", "`fn` is a keyword: write it `r#fn` in the path after `crate =`"},
      {"\"my::struct\"",
       "`struct` is a keyword: write it `r#struct` in the path after `crate =`"},
      {"\"dyn::a\"", "`dyn` is a keyword: write it `r#dyn` in the path after `crate =`"},
      {"\"a::async\"",
       "`async` is a keyword: write it `r#async` in the path after `crate =`"},
  };
  for (const auto& c : cases) {
    // For the path `"a:b"` this gives `#[quillon(crate = "a:b")] enum E { A }`.
    const std::string source =
        "#[quillon(crate = " + std::string(c.path) + ")] enum E { A }";
    const parse_testing::Input input(source);
    auto parsed = parse_definition(input.tokens());
    ASSERT_TRUE(holds_alternative<ParseError>(parsed)) << source;
    const ParseError& error = get<ParseError>(parsed);
    // The literal is put in whole, which suits the short paths above; long literals are cut in
    // messages, as `LongLiteralsAreCutInMessages` shows.
    const std::string expected = c.message.empty()
                                     ? "expected a path such as `\"my_lib::quillon\"` "
                                       "after `crate =`: identifiers "
                                       "separated by `::`, found `" +
                                           std::string(c.path) + "`"
                                     : std::string(c.message);
    EXPECT_EQ(std::string_view(error.message.view()), expected) << source;
    EXPECT_TRUE(error.located) << source;
    // Both ends are the string itself. It is a single token, so a bad segment in the middle, such
    // as the `3` of `"a::3"`, has no span of its own to point at.
    EXPECT_EQ(token_with_span(input.tokens(), error.first), c.path) << source;
    EXPECT_EQ(token_with_span(input.tokens(), error.last), c.path) << source;
  }
}

}  // namespace
}  // namespace quillon
