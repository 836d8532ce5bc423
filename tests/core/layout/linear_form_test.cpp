// The linear form, forced on small definitions: its tokens, its nesting and
// its growth, and the names it uses.
#include <gtest/gtest.h>

#include <cstddef>
#include <regex>
#include <set>
#include <string>

#include "entry/derive_quillon.h"
#include "fuzz_checks.h"
#include "support/token_text.h"

namespace quillon {
namespace {

using testing::tokens;

TokenStream expand(const TokenStream& input, OutputForm form) {
  DeriveResult result = derive_quillon(input.tokens(), form);
  if (auto* failure = get_if<DeriveFailure>(&result)) {
    ADD_FAILURE() << "expansion failed: " << failure->message;
    return {};
  }
  return get<TokenStream>(std::move(result));
}

TokenStream linear(std::string_view input_text) {
  return expand(tokens(input_text), OutputForm::Linear);
}

// `enum E { V0(bool, T, bool), V1, ... }`, every other variant with fields.
std::string enum_source(std::size_t variants) {
  std::string source = "enum E {";
  for (std::size_t i = 0; i < variants; ++i) {
    source += " V" + std::to_string(i) + (i % 2 == 0 ? "(bool, T, bool)," : ",");
  }
  return source + " }";
}

std::string struct_source(std::size_t fields) {
  std::string source = "struct S {";
  for (std::size_t i = 0; i < fields; ++i) source += " f" + std::to_string(i) + ": T,";
  return source + " }";
}

TEST(LinearForm, EnumStartsAndFlatArmsCallingTheRuntime) {
  EXPECT_TOKENS(
      linear("enum E@1 { A@2, B@3(bool@4, T@5), C@6 { x@7: U@8 }, D@9 {} }").tokens(),
      "#[automatically_derived] impl ::quillon::__linear::Starts for E@1 {"
      " const STARTS: ::quillon::__linear::Indices = "
      "&::quillon::__linear::starts::<5>(&[&["
      "  1, ::quillon::__linear::product(&[<bool@4 as ::quillon::Enum> ::LENGTH,"
      "  <T@5 as ::quillon::Enum> ::LENGTH,]),"
      "  <U@8 as ::quillon::Enum> ::LENGTH, 1,],]); }"
      " #[automatically_derived] impl ::quillon::Enum for E@1 {"
      "  const LENGTH: ::quillon::usize = "
      "::quillon::__linear::start(<Self as ::quillon::__linear::Starts>::STARTS, 4);"
      "  #[inline(always)] fn from_usize(value: ::quillon::usize) -> Self {"
      "   let value = &mut ::quillon::__linear::Digits::locate("
      "<Self as ::quillon::__linear::Starts>::STARTS,"
      " <Self as ::quillon::__linear::Starts>::PLACES, value);"
      "   match value.variant {"
      "    0 => E@1::A@2,"
      "    1 => E@1::B@3(value.field(), value.field(),),"
      "    2 => E@1::C@6 { x@7: value.field(), },"
      "    3 => E@1::D@9 {}, _ => ::quillon::out_of_bounds(), } }"
      "  #[inline] fn into_usize(self) -> ::quillon::usize {"
      "   match self {"
      "    E@1::A@2 => ::quillon::__linear::start(<Self as "
      "::quillon::__linear::Starts>::STARTS, 0),"
      "    E@1::B@3(p0, p1,) => ::quillon::__linear::index("
      "::quillon::__linear::start(<Self as ::quillon::__linear::Starts>::STARTS, 1), "
      "<Self as ::quillon::Enum> "
      "::LENGTH,"
      "     &[::quillon::__linear::digit(p0), ::quillon::__linear::digit(p1),]),"
      "    E@1::C@6 { x@7, } => ::quillon::__linear::index("
      "::quillon::__linear::start(<Self as ::quillon::__linear::Starts>::STARTS, 2), "
      "<Self as ::quillon::Enum> "
      "::LENGTH,"
      "     &[::quillon::__linear::digit(x@7),]),"
      "    E@1::D@9 {} => ::quillon::__linear::start(<Self as "
      "::quillon::__linear::Starts>::STARTS, 3), } } }"
      " #[automatically_derived] impl<V> ::quillon::EnumArray<V> for E@1 {"
      "  type Array = [V; <E@1 as ::quillon::Enum> ::LENGTH]; }");
}

TEST(LinearForm, StructMultipliesAndTakesDigitsThroughTheRuntime) {
  EXPECT_TOKENS(
      linear("struct S@1(bool@2, T@3);").tokens(),
      "#[automatically_derived] impl ::quillon::Enum for S@1 {"
      " const LENGTH: ::quillon::usize = ::quillon::__linear::product(&["
      "  <bool@2 as ::quillon::Enum> ::LENGTH, <T@3 as ::quillon::Enum> ::LENGTH,]);"
      " #[inline] fn from_usize(value: ::quillon::usize) -> Self {"
      "  let value = &mut ::quillon::__linear::Digits::new(value,"
      "   <Self as ::quillon::Enum> ::LENGTH);"
      "  Self(value.field(), value.field(),) }"
      " #[inline] fn into_usize(self) -> ::quillon::usize {"
      "  ::quillon::__linear::index(0, <Self as ::quillon::Enum> ::LENGTH,"
      "   &[::quillon::__linear::digit(self.0), ::quillon::__linear::digit(self.1),]) } }"
      " #[automatically_derived] impl<V> ::quillon::EnumArray<V> for S@1 {"
      "  type Array = [V; <S@1 as ::quillon::Enum> ::LENGTH]; }");
  // One field is its own length, with no call.
  EXPECT_NE(
      testing::describe(linear("struct S(T);").tokens())
          .find(testing::describe(
              tokens("const LENGTH: ::quillon::usize = <T as ::quillon::Enum> ::LENGTH;")
                  .tokens())),
      std::string::npos);
}

// The impl of `Starts` reads the field types' lengths, so it needs the
// generics, the where clause and the bounds of the `Enum` impl, which the
// `SetKey` impl has too; a generic type gets no array impl in this form
// either.
TEST(LinearForm, GenericDefinitionsGiveTheStartsImplTheEnumImplsHeader) {
  const std::string out = testing::describe(
      linear("enum E<T: Copy> where T: Default { A(T), B(bool) }").tokens());
  for (const std::string trait :
       {"::quillon::__linear::Starts", "::quillon::Enum", "::quillon::SetKey"}) {
    const std::string header =
        testing::describe(tokens("impl<T: Copy,> " + trait +
                                 " for E<T,> where T: Default, T: ::quillon::Enum,")
                              .tokens());
    EXPECT_NE(out.find(header), std::string::npos) << trait << "\n" << out;
  }
  EXPECT_EQ(out.find("EnumArray"), std::string::npos) << out;
}

// Without written discriminants the index of a variant is its discriminant;
// with one, a `match` gives it.
// A type that derives `Copy` has no `Drop`, which forbids the cast; any
// other takes the `match`, as one with a written discriminant does.
TEST(LinearForm, EnumsWithoutFieldsNumberByPosition) {
  EXPECT_TOKENS(linear("#[derive(Clone, Copy)] enum E@1 { A@2, B@3(), C@4 }").tokens(),
                "#[automatically_derived] impl ::quillon::Enum for E@1 {"
                " const LENGTH: ::quillon::usize = 3usize;"
                " #[inline] fn from_usize(value: ::quillon::usize) -> Self {"
                "  match value { 0 => E@1::A@2, 1 => E@1::B@3(), 2 => E@1::C@4,"
                "   _ => ::quillon::out_of_bounds(), } }"
                " #[inline] fn into_usize(self) -> ::quillon::usize {"
                "  self as ::quillon::usize } }"
                " #[automatically_derived] impl<V> ::quillon::EnumArray<V> for E@1 {"
                " type Array = [V; 3usize]; }");
  for (const char* source : {"enum E { A = 3, B }", "enum E { A, B }",
                             "#[derive(Clone)] #[derive(my::Copy)] enum E { A, B }"}) {
    EXPECT_NE(testing::describe(linear(source).tokens())
                  .find(testing::describe(
                      tokens("match self { E::A => 0, E::B => 1, }").tokens())),
              std::string::npos)
        << source;
  }
}

// `describe` without the groups' sizes, so that a run of tokens can be found
// whatever groups hold it.
std::string flat(Span<const Token> trees) {
  return std::regex_replace(testing::describe(trees), std::regex(" of [0-9]+"), "");
}

// Past 256 variants, `from_usize` matches the index's (or the variant's
// number's) chunk of 256, then the number in it, so that no `match` has more
// than 257 arms.
TEST(LinearForm, ManyVariantsWithoutFieldsMatchByChunks) {
  std::string source = "#[derive(Clone, Copy)] enum E {";
  for (int i = 0; i < 600; ++i) source += " V" + std::to_string(i) + ",";
  const std::string out = flat(linear(source + " }").tokens());
  for (const std::string_view piece :
       {"match value / 256", "0 => match value % 256", "0 => E::V0, 1 => E::V1,",
        "255 => E::V255, _ => ::quillon::out_of_bounds(),", "1 => match value % 256",
        "0 => E::V256,", "2 => match value % 256", "0 => E::V512,",
        "87 => E::V599, _ => ::quillon::out_of_bounds(),", "self as ::quillon::usize"}) {
    EXPECT_NE(out.find(flat(tokens(piece).tokens())), std::string::npos) << piece;
  }
  EXPECT_EQ(out.find(flat(tokens("256 =>").tokens())), std::string::npos);

  // Past 512 fields, the digits go in arrays of 512.
  std::string wide = "struct S {";
  for (int i = 0; i < 600; ++i) wide += " f" + std::to_string(i) + ": T,";
  const std::string wide_out = flat(linear(wide + " }").tokens());
  for (const std::string_view piece :
       {"::quillon::__linear::index_chunks", "0, <Self as ::quillon::Enum> ::LENGTH, &",
        // the first chunk ends after field 511, the next begins
        "::quillon::__linear::digit(self.f511),, &",
        "::quillon::__linear::digit(self.f599),,"}) {
    EXPECT_NE(wide_out.find(flat(tokens(piece).tokens())), std::string::npos) << piece;
  }

  std::string fielded = "enum F {";
  for (int i = 0; i < 300; ++i) fielded += " V" + std::to_string(i) + "(bool),";
  const std::string fielded_out = flat(linear(fielded + " }").tokens());
  for (const std::string_view piece :
       {"match value.variant / 256", "0 => match value.variant % 256",
        "255 => F::V255(value.field(),), _ => ::quillon::out_of_bounds(),",
        "1 => match value.variant % 256", "0 => F::V256(value.field(),),",
        "43 => F::V299(value.field(),), _ => ::quillon::out_of_bounds(),"}) {
    EXPECT_NE(fielded_out.find(flat(tokens(piece).tokens())), std::string::npos) << piece;
  }

  // Past 1,024 variants, their sizes behind `STARTS` go in arrays of 1,024.
  std::string sized = "enum G {";
  for (int i = 0; i < 1100; ++i) {
    sized += " V" + std::to_string(i) + "(T" + std::to_string(i) + "),";
  }
  const std::string sized_out = flat(linear(sized + " }").tokens());
  // The pieces hold where arrays open or close, so they are put together from
  // balanced parts: `[]` stands for an array's entry.
  const auto part = [](std::string_view text) { return flat(tokens(text).tokens()); };
  const std::string length_of_t0 = part("<T0 as ::quillon::Enum> ::LENGTH,");
  for (const std::string& piece : {
           part("::quillon::__linear::starts::<1101>") + part("()") + part("&") +
               part("[]") + part("&") + part("[]") + length_of_t0,
           part("<T1023 as ::quillon::Enum> ::LENGTH, , &") + part("[]") +
               part("<T1024 as ::quillon::Enum> ::LENGTH,"),
           part("<T1099 as ::quillon::Enum> ::LENGTH, , ;"),
       }) {
    EXPECT_NE(sized_out.find(piece), std::string::npos) << piece;
  }
}

// Past 512 fields in a list, the digits go in arrays of 512: one group
// deeper, however many more there are.
TEST(LinearForm, NestingStaysAndSizeGrowsLinearly) {
  const struct {
    std::string small, large, larger;
  } shapes[] = {
      {enum_source(10), enum_source(1000), enum_source(3000)},
      {struct_source(10), struct_source(1000), struct_source(3000)},
      {"enum E { " + struct_source(10).substr(7) + " }",
       "enum E { " + struct_source(1000).substr(7) + " }",
       "enum E { " + struct_source(3000).substr(7) + " }"},
  };
  for (const auto& shape : shapes) {
    const TokenStream small_input = tokens(shape.small);
    const TokenStream large_input = tokens(shape.large);
    const TokenStream small = expand(small_input, OutputForm::Linear);
    const TokenStream large = expand(large_input, OutputForm::Linear);
    const TokenStream larger = expand(tokens(shape.larger), OutputForm::Linear);
    EXPECT_LE(testing::group_depth(large.tokens()),
              testing::group_depth(small.tokens()) + 1)
        << shape.small;
    EXPECT_EQ(testing::group_depth(large.tokens()), testing::group_depth(larger.tokens()))
        << shape.small;
    // Output tokens per input token stay about the same.
    const double small_ratio = double(small.size()) / double(small_input.size());
    const double large_ratio = double(large.size()) / double(large_input.size());
    EXPECT_LT(large_ratio, small_ratio * 1.2) << shape.small;
  }
}

// What the fuzzers check of every expansion (balanced groups, tokens the core
// may make, input tokens unchanged) holds for definitions past the budget.
TEST(LinearForm, KeepsTheInvariantsOfEveryExpansion) {
  for (const std::string& source : {enum_source(1000), struct_source(200)}) {
    const TokenStream input = tokens(source);
    EXPECT_EQ(fuzz::check_derive_tokens(input.tokens()), "") << source.substr(0, 40);
  }
}

// From 17 variants on, a plain enum reads its variant and offset from a
// table of places that the compiler computes; a smaller or generic one, and
// a struct, search or have no variants.
TEST(LinearForm, PlacesFromSeventeenVariantsOfAPlainEnum) {
  const std::string places = flat(
      tokens(
          "const PLACES: ::quillon::__linear::Places = &::quillon::__linear::places::<{"
          " ::quillon::__linear::places_length(<E as "
          "::quillon::__linear::Starts>::STARTS)"
          " }>(<Self as ::quillon::__linear::Starts>::STARTS);")
          .tokens());
  const auto fielded = [](int count, const std::string& generics) {
    std::string source = "enum E" + generics + " {";
    for (int i = 0; i < count; ++i) source += " V" + std::to_string(i) + "(bool),";
    return flat(linear(source + " }").tokens());
  };
  EXPECT_NE(fielded(17, "").find(places), std::string::npos);
  const std::string declared = flat(tokens("const PLACES:").tokens());
  EXPECT_EQ(fielded(16, "").find(declared), std::string::npos);
  EXPECT_EQ(fielded(17, "<T>").find(declared), std::string::npos);
  const std::string locate = flat(
      tokens("::quillon::__linear::Digits::locate(<Self as ::quillon::__linear::Starts>"
             "::STARTS, <Self as ::quillon::__linear::Starts>::PLACES, value)")
          .tokens());
  EXPECT_NE(fielded(16, "").find(locate), std::string::npos);
}

// Whatever the definition's names, the output adds only fixed ones: paths
// into the runtime, its items' names, and the small form's `value`, `p0`, ...
// and `self`, so that no name of the user's can capture one of its locals.
TEST(LinearForm, IntroducesNoNameOfItsOwn) {
  std::set<std::string> introduced;
  std::string placed = "enum P@1 {";  // enough variants for a table of places
  for (int i = 0; i < 17; ++i) placed += " V" + std::to_string(i) + "@2(bool@3),";
  placed += " }";
  for (const std::string_view source :
       {std::string_view("enum E@1 { A@2(bool@3, T@4), B@5 { index@6: S@7 }, C@8 }"),
        std::string_view("struct S@1 { value@2: T@3, starts@4: T@5 }"),
        std::string_view(placed)}) {
    const TokenStream out = linear(source);
    for (const Token& token : out.tokens()) {
      if (token.is_ident() && token.span() == 0)
        introduced.insert(testing::token_text(token));
    }
  }
  EXPECT_EQ(introduced, (std::set<std::string>{"as",         "automatically_derived",
                                               "digit",      "Digits",
                                               "Enum",       "EnumArray",
                                               "fn",         "for",
                                               "impl",       "index",
                                               "start",      "Indices",
                                               "inline",     "let",
                                               "LENGTH",     "locate",
                                               "always",     "out_of_bounds",
                                               "match",      "mut",
                                               "new",        "field",
                                               "p0",         "p1",
                                               "places",     "places_length",
                                               "Places",     "PLACES",
                                               "product",    "quillon",
                                               "Self",       "self",
                                               "starts",     "Starts",
                                               "STARTS",     "type",
                                               "Array",      "usize",
                                               "V",          "value",
                                               "variant",    "const",
                                               "from_usize", "into_usize",
                                               "__linear",   "_"}));
}

}  // namespace
}  // namespace quillon
