/*
 * Runs `derive_quillon` on complete definitions and checks the choice of impls, their headers,
 * generics, lint allowances, runtime path and failures. `expand` and `failure` unwrap the two
 * outcomes of a derive, and the helpers after them cut the resulting token array into headers,
 * impls and the `LENGTH` value. The array is flat, with a group followed by its contents: a step
 * of `tree_size()` passes over a group whole, a step of one goes into it. The slices are views, so
 * the stream they come from must outlive them.
 */
#include "entry/derive_quillon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/failure_message.h"
#include "support/runtime_path.h"
#include "support/token_text.h"

namespace quillon {
namespace {

using testing::describe;
using testing::tokens;

// A failed expansion is recorded without stopping the test, and the caller gets an empty stream.
// Callers that index into the output therefore check its size first or use a checked access.
TokenStream expand(std::string_view input_text) {
  const TokenStream input = tokens(input_text);
  DeriveResult result = derive_quillon(input.tokens());
  if (auto* failure = get_if<DeriveFailure>(&result)) {
    ADD_FAILURE() << "expansion failed: " << failure->message;
    return {};
  }
  return get<TokenStream>(std::move(result));
}

// The counterpart of `expand`: here a successful derive is the error, and the empty string
// returned then cannot match an expected message.
std::string failure(std::string_view input_text) {
  const TokenStream input = tokens(input_text);
  DeriveResult result = derive_quillon(input.tokens());
  if (auto* failure = get_if<DeriveFailure>(&result)) return failure->message;
  ADD_FAILURE() << "expected a failure for " << input_text;
  return {};
}

// The first impl's header: everything before its body.
std::span<const Token> first_header(const TokenStream& out) {
  const std::span<const Token> all = out.tokens();
  // Moving by whole trees keeps a brace inside brackets or parentheses from being taken for the
  // impl's body.
  for (std::size_t at = 0; at < all.size(); at += all[at].tree_size()) {
    if (all[at].is_group(Delimiter::Brace)) return all.subspan(0, at);
  }
  ADD_FAILURE() << "no impl body";
  return {};
}

// The impls of the output, attributes to body; each ends at its first
// brace group, as in `first_header`.
std::vector<std::span<const Token>> impls_of(const TokenStream& out) {
  const std::span<const Token> all = out.tokens();
  std::vector<std::span<const Token>> impls;
  std::size_t start = 0;
  for (std::size_t at = 0; at < all.size(); at += all[at].tree_size()) {
    if (!all[at].is_group(Delimiter::Brace)) continue;
    // The slice includes the body's own tree, and the next impl starts right after it, so the
    // attributes of the second impl belong to the second slice.
    impls.push_back(all.subspan(start, at + all[at].tree_size() - start));
    start = at + all[at].tree_size();
  }
  // Tokens after the last brace group are in no slice, and an output without one gives an empty
  // vector. Tests check the count or use `at` before relying on the second impl.
  return impls;
}

// An impl from `impl` on, without its attributes.
std::span<const Token> without_attributes(std::span<const Token> impl) {
  // An attribute is a `#` and a bracket group, and the group is passed in one step, so the word
  // `impl` inside an attribute would not end the search. Without an `impl` the result is empty.
  std::size_t at = 0;
  while (at < impl.size() && !impl[at].is_ident("impl")) at += impl[at].tree_size();
  return impl.subspan(at);
}

// The value of `LENGTH`: after `LENGTH: ::quillon::usize =`, up to `;`.
std::span<const Token> length_of(const TokenStream& out) {
  const std::span<const Token> all = out.tokens();
  // This search goes token by token because `LENGTH` is inside the impl's brace group, which a
  // step by trees would jump over.
  std::size_t at = 0;
  while (at < all.size() && !all[at].is_ident("LENGTH")) ++at;
  // Nine tokens are skipped: `LENGTH`, `:`, two colons, `quillon`, two colons, `usize` and `=`.
  // The count holds only for the default path; a path such as `q` has fewer tokens.
  const std::size_t start = at + 9;
  // From here the walk is by trees again, so a `;` inside a group, as in an array type, does not
  // end the value early.
  std::size_t end = start;
  while (end < all.size() && !all[end].is_punct(';')) end += all[end].tree_size();
  // Also covers a missing `LENGTH`: `at` is then the array's size, `start` lies past it, and the
  // function returns before slicing.
  if (end >= all.size()) {
    ADD_FAILURE() << "no `LENGTH`";
    return {};
  }
  return all.subspan(start, end - start);
}

// A union counts as a successful derive whose output is a `compile_error!` call, which is why this
// goes through `expand` and not `failure`.
TEST(DeriveQuillon, UnionGetsACompileErrorAndNothingOfItsOwn) {
  // The error's tokens are all the call site's: the union's name and fields
  // (spans 1 to 5) appear nowhere.
  EXPECT_TOKENS(expand("union U@1 { a@2: u32@3, b@4: f32@5 }").tokens(),
                "compile_error! { " + std::string(union_error_literal) + " }");
}

// The form of the length shows which generator ran. Structs give a product that starts from 1,
// with named fields multiplied on the left and tuple fields on the right; enums give a count plus
// an expression. A struct without fields thus has length 1, while an enum without variants has 0.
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
    const TokenStream expected = tokens(c.length);
    EXPECT_EQ(describe(length_of(out)), describe(expected.tokens())) << c.definition;
  }
}

TEST(DeriveQuillon, AttributesVisibilityAndDocsChangeNothing) {
  // The spans are the same in the plain and the decorated definitions, so any difference in the
  // text would come from the decoration.
  const std::string plain = describe(expand("enum A@1 { B@2, C@3 }").tokens());
  // Discriminants are among the decorations: with `B = 10` and `C = 20`, the variants still get
  // the indices 0 and 1, because numbering follows declaration order.
  const std::string_view decorated[] = {
      "#[repr(u8)] pub enum A@1 { B@2, C@3 }",
      R"(#[doc = " Docs."] #[derive(Clone)] pub(crate) enum A@1 { #[doc = "b"] B@2, C@3 = 7, })",
      "pub(in crate::a) enum A@1 { B@2 = 10, #[cfg_attr(x, y)] C@3 = 20 }",
  };
  for (std::string_view definition : decorated) {
    EXPECT_EQ(describe(expand(definition).tokens()), plain) << definition;
  }
}

TEST(DeriveQuillon, GenericDefinitionsCarryTheirGenericsAndBoundTheirFieldTypes) {
  // Defaults are dropped, bounds and the where clause kept with their spans,
  // the field types bounded; no array impl follows, and the `SetKey` impl
  // has the same header and the widest storage.
  const struct {
    std::string_view definition;
    std::string_view header;
  } cases[] = {
      {"enum E@1<T@2> { A@3(T@4), B@5 }",
       "impl<T@2,> ::quillon::Enum for E@1<T@2,> where T@4: ::quillon::Enum,"},
      {"struct S@1<'~a@2: '~b@3, '~b@4, T@5: Copy@6 + '~a@7 = u8@8,"
       " const N@9: usize@10 = 3@11> { x@12: X@13<'~a@14, T@15, N@16> }",
       "impl<'~a@2: '~b@3, '~b@4, T@5: Copy@6 + '~a@7, const N@9: usize@10,>"
       " ::quillon::Enum for S@1<'~a@2, '~b@4, T@5, N@9,>"
       " where X@13<'~a@14, T@15, N@16>: ::quillon::Enum,"},
      // Only the field types that name a type or const parameter, or `Self`.
      {"struct S@1<T@2>(T@3, bool@4) where T@5: Copy@6;",
       "impl<T@2,> ::quillon::Enum for S@1<T@2,> where T@5: Copy@6, T@3: "
       "::quillon::Enum,"},
      {"struct S@1<'~a@2, const N@3: u8@4>(X@5<'~a@6>, [u8@7; N@8], <Self@9 as "
       "I@10>::O@11);",
       "impl<'~a@2, const N@3: u8@4,> ::quillon::Enum for S@1<'~a@2, N@3,>"
       " where [u8@7; N@8]: ::quillon::Enum, <Self@9 as I@10>::O@11: ::quillon::Enum,"},
      {"enum E@1<T@2> where T@3: Copy@4, { A@5 { a@6: T@7 }, B@8(T@9) }",
       "impl<T@2,> ::quillon::Enum for E@1<T@2,>"
       " where T@3: Copy@4, T@7: ::quillon::Enum, T@9: ::quillon::Enum,"},
      // The last predicate ends in a group holding a comma: one is added.
      {"struct S@1<F@2>(F@3) where F@4: Fn@5(u8@6,);",
       "impl<F@2,> ::quillon::Enum for S@1<F@2,>"
       " where F@4: Fn@5(u8@6,), F@3: ::quillon::Enum,"},
      {"struct S@1<'~a@2>;", "impl<'~a@2,> ::quillon::Enum for S@1<'~a@2,>"},
  };
  for (const auto& c : cases) {
    const TokenStream out = expand(c.definition);
    const std::span<const Token> header = first_header(out);
    // Stops before the header is searched and sliced, since a failed expansion leaves it empty.
    ASSERT_GT(header.size(), 3u) << c.definition;
    // `#[automatically_derived]` and the lint allowances come first.
    std::size_t impl = 0;
    while (impl < header.size() && !header[impl].is_ident("impl")) ++impl;
    EXPECT_EQ(describe(header.subspan(impl)), describe(tokens(c.header).tokens()))
        << c.definition;
    const std::vector<std::span<const Token>> impls = impls_of(out);
    ASSERT_EQ(impls.size(), 2u) << c.definition;
    std::string set_key(c.header);
    // The 15 characters replaced are exactly `::quillon::Enum`; the ` for` after it stays.
    // Searching with ` for` finds the implemented trait and not one of the bounds in the where
    // clause, which name the same trait.
    set_key.replace(set_key.find("::quillon::Enum for"), 15, "::quillon::SetKey");
    // Four words of 64 bits make room for 256 members, whatever length the type parameters lead
    // to.
    set_key += " { type Bits = [::quillon::u64; 4]; }";
    EXPECT_EQ(describe(without_attributes(impls[1])), describe(tokens(set_key).tokens()))
        << c.definition;
  }
}

// Parameters, not the where clause, decide between the plain and the generic form. The clause is
// absent from both expected headers, and the array impl, which generic types go without, is
// present.
TEST(DeriveQuillon, WhereClauseWithoutParametersKeepsThePlainImpls) {
  const TokenStream out = expand("struct S@1 where u8: Copy { a@2: bool@3 }");
  EXPECT_EQ(
      describe(first_header(out)),
      describe(tokens("#[automatically_derived] impl ::quillon::Enum for S@1").tokens()));
  const std::vector<std::span<const Token>> impls = impls_of(out);
  ASSERT_EQ(impls.size(), 2u);
  EXPECT_EQ(
      describe(impls[1]),
      describe(tokens("#[automatically_derived] impl<V> ::quillon::EnumArray<V> for "
                      "S@1 { type Array = [V; (<bool@3 as ::quillon::Enum> "
                      "::LENGTH * 1usize)]; }")
                   .tokens()));
}

// A plain type's set takes its storage through the array impl, in either
// form: the output has no `SetKey` impl of its own. A generic type, which
// has no array, gets one (GenericDefinitionsCarryTheirGenerics...).
TEST(DeriveQuillon, PlainTypesGetNoSetKeyImpl) {
  // With 300 variants the enum has more members than the 256 bits a generic type's set gets, so
  // the size of a plain type is shown not to bring in a `SetKey` impl.
  std::string wide = "enum E {";
  for (int v = 0; v < 300; ++v) wide += " V" + std::to_string(v) + ",";
  wide += " }";
  for (const std::string& definition :
       {std::string("enum E { A, B(), C {} }"), std::string("struct S;"),
        std::string("struct S(bool);"),
        std::string("struct S { a: bool, b: T, c: T, d: T, e: T }"),
        std::string("enum E { A(bool, T), B { x: S }, C }"), wide}) {
    const std::string out = describe(expand(definition).tokens());
    EXPECT_EQ(out.find("SetKey"), std::string::npos) << definition;
    // Without this second check, an output lacking its impls would pass the first.
    EXPECT_NE(out.find("EnumArray"), std::string::npos) << definition;
  }
}

// A parameter named `V` would hide a type of the same name, so that `impl<V> EnumArray<V> for V`
// would mean the parameter and not the enum. The second case shows that names inside a
// discriminant's braces count as well, and the third that `V` is kept when it is free.
TEST(DeriveQuillon, ArrayParameterAvoidsTheDefinitionsNames) {
  const struct {
    std::string_view definition;
    std::string_view array_impl;
  } cases[] = {
      {"enum V@1 { A@2 }",
       "#[automatically_derived] impl<V0> ::quillon::EnumArray<V0> for V@1"
       " { type Array = [V0; (1usize + 0)]; }"},
      {"enum E@1 { A@2 = { V }, B@3 }",
       "#[automatically_derived] impl<V0> ::quillon::EnumArray<V0> for E@1"
       " { type Array = [V0; (2usize + 0)]; }"},
      {"struct S@1;",
       "#[automatically_derived] impl<V> ::quillon::EnumArray<V> for S@1"
       " { type Array = [V; 1usize]; }"},
  };
  for (const auto& c : cases) {
    // The stream and the vector are temporaries that last until the end of the full expression, so
    // `describe` reads the view while its tokens exist. If there are fewer than two impls, `at`
    // throws instead of reading past the end.
    EXPECT_EQ(describe(impls_of(expand(c.definition)).at(1)),
              describe(tokens(c.array_impl).tokens()))
        << c.definition;
  }
}

TEST(DeriveQuillon, ImplsAllowOnlyTheLintsTheDefinitionCanRaiseThere) {
  // An empty attribute text means that no `allow` is expected. The group `unused` turns into the
  // two lints on braces and parentheses, and `warnings` adds `deprecated` to them. In the case
  // with a field type spelled `unused_braces`, `modulo_one` is allowed because the type is
  // unknown, not because of its name.
  const struct {
    std::string_view definition;
    std::string_view enum_attributes;
    std::string_view array_attributes;
  } cases[] = {
      {"enum E@1 { A@2 }", "", ""},
      {"struct S@1(X@2);", "#[allow(clippy::modulo_one)]", ""},
      {"struct S@1(bool@2);", "", ""},
      {"enum E@1 { A@2, B@3 {} }", "", ""},
      {"enum E@1 { A@2, B@3(X@4) }", "#[allow(clippy::modulo_one)]", ""},
      {"#[deprecated] enum E@1 { A@2 }", "#[allow(deprecated)]", "#[allow(deprecated)]"},
      {"enum E@1 { #[deprecated] A@2 }", "#[allow(deprecated)]", "#[allow(deprecated)]"},
      {"#[allow(unused_parens)] struct W@1(pub (X@2));",
       "#[allow(unused_parens, clippy::modulo_one)]", "#[allow(unused_parens)]"},
      {"#[allow(unused)] struct S@1;", "#[allow(unused_braces, unused_parens)]",
       "#[allow(unused_braces, unused_parens)]"},
      {"#[allow(warnings)] struct S@1;",
       "#[allow(deprecated, unused_braces, unused_parens)]",
       "#[allow(deprecated, unused_braces, unused_parens)]"},
      // Only attributes count: names spelled like lints do not.
      {"struct F@1 { deprecated@2: bool@3, unused@4: bool@5, warnings@6: bool@7 }", "",
       ""},
      {"enum E@1 { unused_parens@2, deprecated@3(unused_braces@4) }",
       "#[allow(clippy::modulo_one)]", ""},
      {"#[serde(deprecated)] #[doc = \"allow(unused)\"] struct S@1;", "", ""},
      // Levels that do not silence the lint leave it to the user.
      {"#[warn(unused_parens)] #[deny(deprecated)] #[forbid(unused)] struct S@1;", "",
       ""},
      {"#[deprecated(note = \"old\")] struct S@1;", "#[allow(deprecated)]",
       "#[allow(deprecated)]"},
      {"#[expect(deprecated, reason = \"old\")] struct S@1;", "#[allow(deprecated)]",
       "#[allow(deprecated)]"},
      {"#[allow(reason = \"x\", clippy::unused_parens)] struct S@1;", "", ""},
      {"enum E@1 { #[allow(clippy::x, unused_parens)] A@2((bool@3)) }",
       "#[allow(unused_parens)]", "#[allow(unused_parens)]"},
      {"struct S@1 { #[allow(unused_braces)] a@2: C@3<{ 3 }>, #[deprecated] b@4: bool@5 "
       "}",
       "#[allow(deprecated, unused_braces, clippy::modulo_one)]",
       "#[allow(deprecated, unused_braces)]"},
      {"enum E@1<T@2> { #[allow(unused_parens)] A@3((T@4)) }",
       "#[allow(unused_parens, clippy::modulo_one)]", "#[allow(unused_parens)]"},
  };
  for (const auto& c : cases) {
    const TokenStream out = expand(c.definition);
    const std::span<const Token> header = first_header(out);
    const std::vector<std::span<const Token>> impls = impls_of(out);
    // Measured by parsing the same text, so the offset follows however many tokens the attribute
    // is made of.
    const std::size_t derived = tokens("#[automatically_derived]").size();
    const TokenStream enum_expected = tokens(c.enum_attributes);
    const TokenStream array_expected = tokens(c.array_attributes);
    EXPECT_EQ(describe(header.subspan(derived, enum_expected.size())),
              describe(enum_expected.tokens()))
        << c.definition;
    // Finding `impl` directly after the expected attributes proves that no further one follows.
    // Where none is expected, the comparison above is between two empty slices and this line does
    // the whole check.
    EXPECT_TRUE(header[derived + enum_expected.size()].is_ident("impl")) << c.definition;
    // The second impl, the array impl or a generic type's `SetKey` impl,
    // allows the same lints but the numbering's.
    ASSERT_EQ(impls.size(), 2u) << c.definition;
    // Keeps the slice and the index below within the second impl.
    ASSERT_GT(impls[1].size(), derived + array_expected.size()) << c.definition;
    EXPECT_EQ(describe(impls[1].subspan(derived, array_expected.size())),
              describe(array_expected.tokens()))
        << c.definition;
    EXPECT_TRUE(impls[1][derived + array_expected.size()].is_ident("impl"))
        << c.definition;
  }
}

// A digit is taken `% LENGTH` of its field type, and clippy denies `% 1`:
// the small form allows `clippy::modulo_one` unless every field type is
// known, as spelled, to have more than one value.
TEST(DeriveQuillon, ModuloOneIsAllowedWhereAFieldTypeMayHaveOneValue) {
  // The answer is false only if each part of a type is recognised: `r#bool` counts as `bool`,
  // `(char)` is just `char` in parentheses, and tuples and `Option` are looked into. One unknown
  // part, such as `Unit` in `(bool, Unit)`, is enough for the allowance, and so is a path that
  // goes on after `Option<bool>`.
  const struct {
    std::string_view definition;
    bool allowed;
  } cases[] = {
      {"struct S(bool, char, u8, i8, u16, i16, r#bool);", false},
      {"enum E { A(Option<bool>), B { a: Option<Option<(u8,)>> }, C }", false},
      {"struct S((bool, i16), (char));", false},
      {"struct S(bool, ());", true},
      {"struct S(Unit);", true},
      {"struct S(PhantomData<u8>);", true},
      {"struct S([bool; 2]);", true},
      {"struct S((bool, Unit));", true},
      {"struct S(Option<Unit>);", true},
      {"struct S(Option<bool>::Assoc);", true},
      {"struct S(Option<bool, bool>);", true},
      {"struct S(::core::primitive::bool);", true},
      // Past the depth it looks into.
      {"struct "
       "S(Option<Option<Option<Option<Option<Option<Option<Option<Option<bool>>>>>>>>>);",
       true},
      // A parameter may be named like a primitive.
      {"struct S<bool>(bool);", true},
      {"enum E<T> { A(Option<T>), B }", true},
  };
  for (const auto& c : cases) {
    const TokenStream out = expand(c.definition);
    const std::span<const Token> header = first_header(out);
    const TokenStream allowance = tokens("#[allow(clippy::modulo_one)]");
    const std::size_t derived = tokens("#[automatically_derived]").size();
    // The size is compared first, so that a header too short to hold the allowance counts as not
    // allowed and is never sliced out of range.
    const bool allowed = header.size() > derived + allowance.size() &&
                         describe(header.subspan(derived, allowance.size())) ==
                             describe(allowance.tokens());
    EXPECT_EQ(allowed, c.allowed) << c.definition;
  }
}

// The inputs fail in different places: a missing name, a second item, tokens after the body, an
// item of the wrong kind and a field without a type. Only the frame around the message is checked,
// so the parser's wording may change freely.
TEST(DeriveQuillon, InputThatDoesNotParseFailsWithTheFramedParserError) {
  const std::string_view rejected[] = {
      "enum", "struct S; struct T;", "enum E { A } extra", "fn f() {}", "struct S { a }",
  };
  for (std::string_view input : rejected) {
    const std::string message = failure(input);
    EXPECT_TRUE(
        message.starts_with("called `Result::unwrap()` on an `Err` value: Error(\""))
        << input << " => " << message;
    EXPECT_TRUE(message.ends_with("\")")) << input << " => " << message;
  }
}

// The expected output is not written out by hand: it is the default output with the path replaced.
// A place where the generator kept `::quillon` despite the attribute would show as a difference.
TEST(DeriveQuillon, RuntimePathStandsForEveryPathIntoTheRuntime) {
  const std::string_view definitions[] = {
      "enum E@1 { A@2, B@3 }",
      "enum E@1 { A@2(bool@3, u8@4), B@5 { x@6: X@7 }, C@8 }",
      "struct S@1 { a@2: bool@3, b@4: X@5 }",
      "struct S@1(bool@2);",
      "struct S@1;",
      "enum E@1<T@2> where T@3: Copy@4 { A@5(T@6), B@7 }",
      "struct S@1<'~a@2, const N@3: usize@4>(X@5<'~a@6, N@7>);",
      // a cast for `into_usize`, a table of places
      "#[derive(Copy)] enum E@1 { A@2, B@3 }",
      "enum E@1 { V0@2(bool@3), V1@4(bool@3), V2@5(bool@3), V3@6(bool@3), V4@7(bool@3),"
      " V5@8(bool@3), V6@9(bool@3), V7@10(bool@3), V8@11(bool@3), V9@12(bool@3),"
      " V10@13(bool@3), V11@14(bool@3), V12@15(bool@3), V13@16(bool@3), V14@17(bool@3),"
      " V15@18(bool@3), V16@19(bool@3) }",
  };
  // The path is written inside a string literal, so its tokens can only carry that literal's span.
  // Span 20 is not used by the definitions, which go up to 19, and so marks the path's tokens
  // unmistakably.
  const struct {
    std::string_view attribute;
    std::string_view path;  // the tokens it spells, with the string's span
  } paths[] = {
      {R"(#[quillon(crate = "q"@20)])", "q@20"},
      {R"(#[quillon(crate = "::my_lib::quillon"@20)])",
       ":@20~:@20 my_lib@20 :@20~:@20 quillon@20"},
      {R"(#[quillon(crate = "crate"@20)])", "crate@20"},
  };
  // Nine definitions, three paths and three forms make 81 comparisons. The form is passed
  // explicitly to both derives so that the default and the renamed output are of the same kind.
  for (const OutputForm form :
       {OutputForm::ByBudget, OutputForm::Small, OutputForm::Linear}) {
    for (std::string_view definition : definitions) {
      const TokenStream plain_input = tokens(definition);
      const DeriveResult plain = derive_quillon(plain_input.tokens(), form);
      // An assertion and not an expectation, because `get` on a result that holds a failure would
      // throw.
      ASSERT_TRUE(holds_alternative<TokenStream>(plain)) << definition;
      for (const auto& path : paths) {
        const std::string source =
            std::string(path.attribute) + " " + std::string(definition);
        const TokenStream input = tokens(source);
        const DeriveResult renamed = derive_quillon(input.tokens(), form);
        ASSERT_TRUE(holds_alternative<TokenStream>(renamed)) << source;
        const TokenStream path_tokens = tokens(path.path);
        const TokenStream expected = testing::with_runtime_path(
            get<TokenStream>(plain).tokens(), path_tokens.tokens());
        EXPECT_EQ(describe(get<TokenStream>(renamed).tokens()),
                  describe(expected.tokens()))
            << source;
      }
    }
  }
}

// Spells out the renamed output in full, so it does not depend on the substitution helper used in
// the test above. The path `q` is used as given, without a leading `::`, for the traits, `usize`
// and `out_of_bounds` alike.
TEST(DeriveQuillon, RuntimePathInTheImplsOfAPlainEnum) {
  EXPECT_TOKENS(expand(R"(#[quillon(crate = "q"@9)] enum E@1 { A@2 })").tokens(),
                "#[automatically_derived] impl q@9::Enum for E@1 {"
                " const LENGTH: q@9::usize = (1usize + 0);"
                " #[inline] fn from_usize(value: q@9::usize) -> Self {"
                "  if value == (0usize + 0) { Self::A@2 } else { q@9::out_of_bounds() } }"
                " #[inline] fn into_usize(self) -> q@9::usize { match self { Self::A@2 "
                "=> (0usize + 0), } } }"
                " #[automatically_derived] impl<V> q@9::EnumArray<V> for E@1 { type "
                "Array = [V; (1usize + 0)]; }");
  // A generic type's own `SetKey` impl names the storage through the path.
  const TokenStream generic =
      expand(R"(#[quillon(crate = "q"@9)] struct G@1<T@2>(T@3);)");
  // The first impl is not compared here; the second shows the path in the trait, in the bound on
  // the field type and in the storage type.
  const std::vector<std::span<const Token>> impls = impls_of(generic);
  ASSERT_EQ(impls.size(), 2u);
  EXPECT_EQ(describe(without_attributes(impls[1])),
            describe(tokens("impl<T@2,> q@9::SetKey for G@1<T@2,> where T@3: q@9::Enum,"
                            " { type Bits = [q@9::u64; 4]; }")
                         .tokens()));
}

// A misused `#[quillon(...)]` fails at its tokens, with the parser's message
// as it is, and the compile error of the C interface spans them.
TEST(DeriveQuillon, MisusedAttributeFailsAtItsTokens) {
  const TokenStream input = tokens(R"(#[quillon(crate@3 = 4@4)] struct S@5;)");
  DeriveResult result = derive_quillon(input.tokens());
  // Ends the test here if the derive succeeded, since `get` below throws `InternalError` for an
  // alternative that is not held.
  ASSERT_TRUE(holds_alternative<DeriveFailure>(result));
  const DeriveFailure& failure = get<DeriveFailure>(result);
  // A located failure gives the first and last span of the misused tokens: 3 for `crate` and 4 for
  // the literal after the `=`.
  EXPECT_TRUE(failure.located);
  EXPECT_EQ(failure.first, 3u);
  EXPECT_EQ(failure.last, 4u);
  // Unlike the errors of input that does not parse, this message has no ``called
  // `Result::unwrap()` `` frame around it.
  EXPECT_EQ(std::string_view(failure.message.view()),
            "expected the runtime's path as a string after `crate =`, such as "
            "`\"my_lib::quillon\"`, found `4`");
  // Turns the message into a string literal, which escapes its inner quotes; the backslashes in
  // the expected text below come from this step.
  const String literal = string_literal(failure.message);
  // The macro's name and `!` take the first span, the braces and the literal the last, so the
  // whole invocation reaches from `crate` to `4`.
  EXPECT_TOKENS(
      compile_error_at(failure, literal).tokens(),
      "compile_error@3 !@3 {@4 \"expected the runtime's path "
      "as a string after `crate =`, such as `\\\"my_lib::quillon\\\"`, found `4`\"@4 }");
}

}  // namespace
}  // namespace quillon
