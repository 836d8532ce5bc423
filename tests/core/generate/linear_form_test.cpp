// The linear form, forced on small definitions: its tokens, its nesting and
// its growth, and the names it introduces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>

#include "entry/derive_quillon.h"
#include "fuzz_checks.h"
#include "support/token_text.h"

namespace quillon {
namespace {

using testing::tokens;

// A failed derive is recorded without ending the test, and the empty stream returned lets the
// caller go on, so a token mismatch reported after it may only be its consequence.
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

// The deepest nesting of groups.
std::size_t depth(Span<const Token> trees) {
  // Stays 0 for a sequence without groups. Each group counts one more than its own contents, so
  // `a(b(c))` gives 2.
  std::size_t deepest = 0;
  // Tokens lie in one flat sequence, so stepping by `tree_size()` passes over a group together
  // with its contents; the recursive call below is what looks inside, starting one token after the
  // group's opening.
  for (std::size_t i = 0; i < trees.size(); i += trees[i].tree_size()) {
    if (trees[i].is_group()) {
      deepest =
          std::max(deepest, 1 + depth(trees.subspan(i + 1, trees[i].content_size())));
    }
  }
  return deepest;
}

// `enum E { V0(bool, T, bool), V1, ... }`, every other variant with fields.
std::string enum_source(std::size_t variants) {
  std::string source = "enum E {";
  // Even variants have three fields and odd ones none, so variant numbers and field slots drift
  // apart: 1000 variants hold 1500 fields.
  for (std::size_t i = 0; i < variants; ++i) {
    source += " V" + std::to_string(i) + (i % 2 == 0 ? "(bool, T, bool)," : ",");
  }
  return source + " }";
}

// The text must begin with exactly `struct ` (seven characters): the growth test cuts those off to
// reuse the rest as an enum variant.
std::string struct_source(std::size_t fields) {
  std::string source = "struct S {";
  for (std::size_t i = 0; i < fields; ++i) source += " f" + std::to_string(i) + ": T,";
  return source + " }";
}

// Each field of the enum gets a slot, and variant i owns the slots from FIRST_FIELDS[i] up to
// FIRST_FIELDS[i + 1], which is why that table has one entry more than there are variants. With
// lengths 2, 3 and 4 for `bool`, `T` and `U`, WEIGHTS is [1, 2, 1] and STARTS is [0, 1, 7, 11,
// 12]. Index 5 then falls in `B` at offset 4, whose fields decode to 4 / 1 % 2 = 0 and 4 / 2 % 3 =
// 2; encoding adds 1 + 0 * 1 + 2 * 2 and gets 5 again.
TEST(LinearForm, EnumLayoutSearchAndFlatArms) {
  // The expected text repeats the input's `@n` marks on the definition's own names and types and
  // puts none on introduced ones such as `p0`. The bounds test has to come before the search,
  // which always settles on some variant: with the lengths above, index 12 would otherwise end at
  // `D`.
  EXPECT_TOKENS(
      linear("enum E@1 { A@2, B@3(bool@4, T@5), C@6 { x@7: U@8 }, D@9 {} }").tokens(),
      "const _: () = {"
      " trait QuillonLayout {"
      "  const FIRST_FIELDS: [::quillon::usize; 5]; const LENGTHS: [::quillon::usize; 3];"
      "  const WEIGHTS: [::quillon::usize; 3]; const STARTS: [::quillon::usize; 5]; }"
      " #[automatically_derived] impl QuillonLayout for E@1 {"
      "  const FIRST_FIELDS: [::quillon::usize; 5] = [0, 0, 2, 3, 3];"
      "  const LENGTHS: [::quillon::usize; 3] = [<bool@4 as ::quillon::Enum> ::LENGTH,"
      "   <T@5 as ::quillon::Enum> ::LENGTH, <U@8 as ::quillon::Enum> ::LENGTH,];"
      "  const WEIGHTS: [::quillon::usize; 3] = { let mut quillon_weights = [0; 3];"
      "   let quillon_first = <Self as QuillonLayout>::FIRST_FIELDS;"
      "   let quillon_lengths = <Self as QuillonLayout>::LENGTHS;"
      "   let mut quillon_variant = 0; while quillon_variant < 4 {"
      "    let mut quillon_product = 1; let mut quillon_slot = "
      "quillon_first[quillon_variant];"
      "    while quillon_slot < quillon_first[quillon_variant + 1] { "
      "quillon_weights[quillon_slot] = quillon_product;"
      "     quillon_product *~= quillon_lengths[quillon_slot]; quillon_slot +~= 1; }"
      "    quillon_variant +~= 1; }"
      "   quillon_weights };"
      "  const STARTS: [::quillon::usize; 5] = { let mut quillon_starts = [0; 5];"
      "   let quillon_first = <Self as QuillonLayout>::FIRST_FIELDS;"
      "   let quillon_lengths = <Self as QuillonLayout>::LENGTHS;"
      "   let mut quillon_variant = 0; while quillon_variant < 4 {"
      "    let mut quillon_product = 1; let mut quillon_slot = "
      "quillon_first[quillon_variant];"
      "    while quillon_slot < quillon_first[quillon_variant + 1] { quillon_product *~= "
      "quillon_lengths[quillon_slot]; quillon_slot +~= 1; }"
      "    quillon_starts[quillon_variant + 1] = quillon_starts[quillon_variant] + "
      "quillon_product; quillon_variant +~= 1; }"
      "   quillon_starts }; }"
      " #[inline] fn quillon_digit<T: ::quillon::Enum>(quillon_value: T, quillon_weight: "
      "::quillon::usize)"
      "  -> ::quillon::usize { quillon_weight * "
      "::quillon::Enum::into_usize(quillon_value) }"
      " #[inline] fn quillon_field<T: ::quillon::Enum>(quillon_offset: ::quillon::usize,"
      "  quillon_weight: ::quillon::usize, quillon_length: ::quillon::usize) -> T {"
      "  <T as ::quillon::Enum> ::from_usize(quillon_offset / quillon_weight % "
      "quillon_length) }"
      " #[automatically_derived] impl ::quillon::Enum for E@1 {"
      "  const LENGTH: ::quillon::usize = <Self as QuillonLayout>::STARTS[4];"
      "  #[inline] fn from_usize(value: ::quillon::usize) -> Self {"
      "   let quillon_starts = &<Self as QuillonLayout>::STARTS;"
      "   let quillon_weights = &<Self as QuillonLayout>::WEIGHTS;"
      "   let quillon_lengths = &<Self as QuillonLayout>::LENGTHS;"
      "   if value >~= quillon_starts[4] { ::quillon::out_of_bounds() }"
      "   let mut quillon_low = 0; let mut quillon_high = 4;"
      "   while quillon_high - quillon_low > 1 {"
      "    let quillon_middle = (quillon_low + quillon_high) / 2;"
      "    if value < quillon_starts[quillon_middle] { quillon_high = "
      "quillon_middle; }"
      "    else { quillon_low = quillon_middle; } }"
      "   let quillon_offset = value - quillon_starts[quillon_low];"
      "   match quillon_low {"
      "    0 => Self::A@2,"
      "    1 => Self::B@3("
      "     quillon_field(quillon_offset, quillon_weights[0], quillon_lengths[0]),"
      "     quillon_field(quillon_offset, quillon_weights[1], quillon_lengths[1]),),"
      "    2 => Self::C@6 {"
      "     x@7: quillon_field(quillon_offset, quillon_weights[2], "
      "quillon_lengths[2]), },"
      "    3 => Self::D@9 {},"
      "    _ => ::quillon::out_of_bounds(), } }"
      "  #[inline] fn into_usize(self) -> ::quillon::usize {"
      "   let quillon_starts = &<Self as QuillonLayout>::STARTS;"
      "   let quillon_weights = &<Self as QuillonLayout>::WEIGHTS;"
      "   match self {"
      "    Self::A@2 => quillon_starts[0],"
      "    Self::B@3(p0, p1,) => { let mut quillon_index = quillon_starts[1];"
      "     quillon_index +~= quillon_digit(p0, quillon_weights[0]);"
      "     quillon_index +~= quillon_digit(p1, quillon_weights[1]);"
      "     quillon_index }"
      "    Self::C@6 { x@7, } => { let mut quillon_index = quillon_starts[2];"
      "     quillon_index +~= quillon_digit(x@7, quillon_weights[2]);"
      "     quillon_index }"
      "    Self::D@9 {} => quillon_starts[3], } } }"
      " #[automatically_derived] impl<V> ::quillon::EnumArray<V> for E@1 {"
      "  type Array = [V; <E@1 as ::quillon::Enum> ::LENGTH]; }"
      "};");
}

TEST(LinearForm, StructReadsItsWeightsFromTheLayout) {
  // A struct is a single run of fields, so there is no start to subtract or add: `value` itself is
  // the offset and the index begins at 0. With lengths 2 and 3 the weights are 1 and 2, so 5
  // decodes to 1 and 2, and 1 * 1 + 2 * 2 gives 5 back.
  const std::string out = testing::describe(linear("struct S@1(bool@2, T@3);").tokens());
  // The expected fragments go through the same `tokens` and `describe` as the output, so that both
  // are spelled alike and a substring search can find them.
  const std::string from_usize = testing::describe(
      tokens("Self(quillon_field(value, quillon_weights[0], quillon_lengths[0]),"
             " quillon_field(value, quillon_weights[1], quillon_lengths[1]),)")
          .tokens());
  const std::string into_usize = testing::describe(
      tokens("let mut quillon_index = 0usize;"
             " quillon_index +~= quillon_digit(self.0, quillon_weights[0]);"
             " quillon_index +~= quillon_digit(self.1, quillon_weights[1]);"
             " quillon_index")
          .tokens());
  EXPECT_NE(out.find(from_usize), std::string::npos) << out;
  EXPECT_NE(out.find(into_usize), std::string::npos) << out;
}

// The helper trait's impl reads the field types' lengths, so it needs the
// generics, the where clause and the bounds of the `Enum` impl; a generic
// type gets no array impl in this form either.
TEST(LinearForm, GenericDefinitionsGiveTheHelperImplTheEnumImplsHeader) {
  const std::string out = testing::describe(
      linear("struct S<T: Copy> where T: Default { a: T, b: bool }").tokens());
  // Both impls must carry the same header, with the added `T: ::quillon::Enum` bound after the
  // user's own `T: Default`; only the trait's name differs.
  for (const std::string trait : {"QuillonLayout", "::quillon::Enum"}) {
    const std::string header =
        testing::describe(tokens("impl<T: Copy,> " + trait +
                                 " for S<T,> where T: Default, T: ::quillon::Enum,")
                              .tokens());
    EXPECT_NE(out.find(header), std::string::npos) << trait << "\n" << out;
  }
  // The array's length would depend on `T`, and stable Rust rejects a type parameter in an array
  // length.
  EXPECT_EQ(out.find("EnumArray"), std::string::npos) << out;
}

TEST(LinearForm, EnumsWithoutFieldsNumberByPosition) {
  // Without fields each variant covers a single index, so its position is its number and neither
  // the layout trait nor a search is needed. `B` keeps its empty parentheses, since in Rust a bare
  // `Self::B` would name the constructor function, not a value. The `_` arm is there because a
  // match on `usize` must cover every number.
  EXPECT_TOKENS(linear("enum E@1 { A@2, B@3(), C@4 }").tokens(),
                "#[automatically_derived] impl ::quillon::Enum for E@1 {"
                " const LENGTH: ::quillon::usize = 3usize;"
                " #[inline] fn from_usize(value: ::quillon::usize) -> Self {"
                "  match value { 0 => Self::A@2, 1 => Self::B@3(), 2 => Self::C@4,"
                "   _ => ::quillon::out_of_bounds(), } }"
                " #[inline] fn into_usize(self) -> ::quillon::usize {"
                "  match self { Self::A@2 => 0, Self::B@3() => 1, Self::C@4 => 2, } } }"
                " #[automatically_derived] impl<V> ::quillon::EnumArray<V> for E@1 {"
                " type Array = [V; 3usize]; }");
}

TEST(LinearForm, NestingStaysAndSizeGrowsLinearly) {
  // Each pair differs only in its count, 10 against 1000. The last one turns the struct text into
  // `enum E { S { f0: T, ... } }`, a single variant with many fields, so growth is tested per
  // variant, per struct field and per variant field.
  const struct {
    std::string small, large;
  } shapes[] = {
      {enum_source(10), enum_source(1000)},
      {struct_source(10), struct_source(1000)},
      {"enum E { " + struct_source(10).substr(7) + " }",
       "enum E { " + struct_source(1000).substr(7) + " }"},
  };
  for (const auto& shape : shapes) {
    const TokenStream small_input = tokens(shape.small);
    const TokenStream large_input = tokens(shape.large);
    const TokenStream small = expand(small_input, OutputForm::Linear);
    const TokenStream large = expand(large_input, OutputForm::Linear);
    // Equal depth, not just a bounded one: code that nested one level per variant or field would
    // be far deeper for the large input.
    EXPECT_EQ(depth(small.tokens()), depth(large.tokens())) << shape.small;
    // Output tokens per input token stay about the same.
    const double small_ratio = double(small.size()) / double(small_input.size());
    const double large_ratio = double(large.size()) / double(large_input.size());
    // The fixed part of the output weighs most on the small input, so linear growth does not raise
    // the ratio much, whereas quadratic growth would multiply it many times over. The factor 1.2
    // leaves some slack.
    EXPECT_LT(large_ratio, small_ratio * 1.2) << shape.small;
  }
}

// What the fuzzers check of every expansion (balanced groups, tokens the core
// may make, input tokens unchanged) holds for definitions past the budget.
TEST(LinearForm, KeepsTheInvariantsOfEveryExpansion) {
  // No form is passed to the check, so these counts have to stay large enough to put the
  // definitions past the budget.
  for (const std::string& source : {enum_source(1000), struct_source(200)}) {
    const TokenStream input = tokens(source);
    // The check returns an empty string when every invariant holds and otherwise a text that the
    // failed comparison prints.
    EXPECT_EQ(fuzz::check_derive_tokens(input.tokens()), "") << source.substr(0, 40);
  }
}

TEST(LinearForm, IntroducedNamesAvoidTheDefinitionsNames) {
  // A field named like a local, a type named like the helper trait: each
  // introduced name the definition holds takes the first free number.
  const std::string_view source =
      "struct S { quillon_index: QuillonLayout, quillon_index0: T,"
      " r#quillon_weights: T, quillon_lengths01: T, quillon_x: T }";
  const TokenStream input = tokens(source);
  // Taken from the input before the output is examined, so that the user's own `quillon_` names,
  // which the output repeats, are not counted as introduced.
  std::set<std::string> user_names;
  for (const Token& token : input.tokens()) user_names.insert(testing::token_text(token));
  const TokenStream out = expand(input, OutputForm::Linear);
  std::set<std::string> introduced;
  // The flat token sequence includes the contents of groups, so this plain loop reaches names at
  // any depth.
  for (const Token& token : out.tokens()) {
    const std::string text = testing::token_text(token);
    // An introduced name that clashed with a user's would be skipped here, but the numbered name
    // expected in its place would then be missing from the set, and the comparison below would
    // fail.
    if (token.is_ident() && !user_names.contains(text) &&
        (text.starts_with("quillon_") || text.starts_with("QuillonLayout"))) {
      introduced.insert(text);
    }
  }
  // `quillon_index` and `quillon_index0` are both taken, which leaves `quillon_index1`.
  // `r#quillon_weights` is the same identifier to Rust as `quillon_weights`, so that one moves to
  // 0, while `quillon_lengths01` is a different name and leaves `quillon_lengths` free. The
  // search's locals, such as `quillon_low`, are absent because a struct has no variants to search.
  // The comparison is exact, so a new local in the generated code must be added here.
  EXPECT_EQ(introduced,
            (std::set<std::string>{
                "QuillonLayout0", "quillon_index1", "quillon_lengths", "quillon_weights0",
                "quillon_digit", "quillon_field", "quillon_first", "quillon_variant",
                "quillon_product", "quillon_slot", "quillon_value", "quillon_weight",
                "quillon_length", "quillon_starts", "quillon_offset"}));
}

}  // namespace
}  // namespace quillon
