/*
 * Checks the Rust tokens generated for an enum that is numbered variant by variant, first as whole
 * impls through `derive_enum::generate`, then piece by piece on an `EnumGenerator`. Each
 * `handle_variant` call appends a branch to `from_usize` and an arm to `into_usize`, then grows
 * `length`, which is where the next variant starts. The order of the calls therefore decides the
 * indices. Expected output is written as text in which `@n` gives a token's span, so it also
 * states which input token an output token points to.
 */
#include "derive_enum/enum_generator.h"

#include <gtest/gtest.h>

#include "derive_enum/derive_enum.h"
#include "support/fields.h"
#include "support/token_text.h"

namespace quillon {
namespace {

using testing::named_fields;
using testing::tokens;
using testing::unnamed_fields;

// The runtime's path without `#[quillon(crate = "...")]`.
const TokenStream quillon_path = tokens("::quillon");

// `Fields{}` means no field list at all. That differs from the empty lists of `named_fields({})`
// and `unnamed_fields({})`, which get a range branch instead of an equality test.
Variant unit(std::string_view name, SpanId span) {
  return Variant{Token::ident(name, span), {}, Fields{}};
}

// Unit variants are matched with `==` against a running count, so B, C and D get 0, 1 and 2 and
// `LENGTH` is 3. The `+ 0` is the starting expression, still untouched because no variant has
// fields.
TEST(EnumGenerator, UnitVariantsGetIndicesInDeclarationOrder) {
  EnumData data{{unit("B", 2), unit("C", 3), unit("D", 4)}};
  const TokenStream out =
      derive_enum::generate(DerivedType::plain(Token::ident("A", 1)), std::move(data));
  // Each variant's branch ends in `else`, so the chain needs the closing `out_of_bounds` block to
  // be complete. Here a value of 3 or more reaches it.
  EXPECT_TOKENS(
      out.tokens(),
      "#[automatically_derived] impl ::quillon::Enum for A@1 {"
      " const LENGTH: ::quillon::usize = (3usize + 0);"
      " #[inline] fn from_usize(value: ::quillon::usize) -> Self {"
      "  if value == (0usize + 0) { Self::B@2 }"
      "  else if value == (1usize + 0) { Self::C@3 }"
      "  else if value == (2usize + 0) { Self::D@4 }"
      "  else { ::quillon::out_of_bounds() } }"
      " #[inline] fn into_usize(self) -> ::quillon::usize { match self {"
      "  Self::B@2 => (0usize + 0), Self::C@3 => (1usize + 0), Self::D@4 => (2usize + 0),"
      " } } }"
      " #[automatically_derived] impl<V> ::quillon::EnumArray<V> for A@1 {"
      " type Array = [V; (3usize + 0)]; }");
}

// With no branch before it, the fallback block stands alone, without `if` or `else`. A `match`
// without arms is valid Rust here because an enum without variants has no values to cover.
TEST(EnumGenerator, EnumWithoutVariantsOnlyFallsBack) {
  const TokenStream out =
      derive_enum::generate(DerivedType::plain(Token::ident("E", 1)), EnumData{});
  EXPECT_TOKENS(out.tokens(),
                "#[automatically_derived] impl ::quillon::Enum for E@1 {"
                " const LENGTH: ::quillon::usize = (0usize + 0);"
                " #[inline] fn from_usize(value: ::quillon::usize) -> Self {"
                "  { ::quillon::out_of_bounds() } }"
                " #[inline] fn into_usize(self) -> ::quillon::usize { match self { } } }"
                " #[automatically_derived] impl<V> ::quillon::EnumArray<V> for E@1 {"
                " type Array = [V; (0usize + 0)]; }");
}

// A length is a count of single indices plus an expression, rendered as `(count + expression)`.
// Advancing raises only the count, which keeps runs of unit variants short in the output.
TEST(Length, RendersCountAndExpression) {
  Length length = Length::initial();
  EXPECT_TOKENS(length.rendered().tokens(), "(0usize + 0)");
  length.advance();
  length.advance();
  EXPECT_TOKENS(length.rendered().tokens(), "(2usize + 0)");
  // Folding puts the whole rendered sum and the new term into the expression and sets the count
  // back to 0. After two advances, `(2usize + 0)` becomes the left operand of `+ T`, and nothing
  // is counted twice.
  length.fold(tokens("T"));
  EXPECT_TOKENS(length.expr.tokens(), "((2usize + 0) + T)");
  EXPECT_TOKENS(length.rendered().tokens(), "(0usize + ((2usize + 0) + T))");
}

// `enum Foo { Bar(bool, A), Empty, Baz { fa: A, fx: X } }`, with the input's
// spans numbered in source order.
class WorkedExample : public ::testing::Test {
 protected:
  // The type streams come before the variants because members are initialised in declaration order
  // and the variants' initialisers read these streams.
  TokenStream bool_type = tokens("bool@3");
  TokenStream a_type = tokens("A@4");
  TokenStream baz_a_type = tokens("A@8");
  TokenStream x_type = tokens("X@10");
  Variant bar{
      Token::ident("Bar", 2), {}, unnamed_fields({bool_type.tokens(), a_type.tokens()})};
  Variant empty = unit("Empty", 5);
  Variant baz{Token::ident("Baz", 6),
              {},
              named_fields({{Token::ident("fa", 7), baz_a_type.tokens()},
                            {Token::ident("fx", 9), x_type.tokens()}})};
  // GoogleTest builds a new fixture for each test, so each one starts at index 0 and must handle
  // the earlier variants itself before it looks at a later one.
  EnumGenerator generator = EnumGenerator::empty(quillon_path.tokens());

  // The number of indices `Bar` takes: 1 multiplied by each field type's length in field order. If
  // the lengths were 2 and 3, it would be 6.
  static constexpr std::string_view kBarSize =
      "((1usize * <bool@3 as ::quillon::Enum> ::LENGTH) * <A@4 as ::quillon::Enum> "
      "::LENGTH)";
  static constexpr std::string_view kBazSize =
      "((1usize * <A@8 as ::quillon::Enum> ::LENGTH) * <X@10 as ::quillon::Enum> "
      "::LENGTH)";

  // `Baz` starts after the folded block of `Bar` and the one index of `Empty`. With a `Bar` of
  // size 6, `Bar` has 0 to 5, `Empty` has 6 and this gives 1 + 6 = 7.
  static std::string baz_start() {
    return "(1usize + ((0usize + 0) + " + std::string(kBarSize) + "))";
  }
};

TEST_F(WorkedExample, UnnamedVariantPieces) {
  generator.handle_variant(bar);
  // Only an upper bound is tested, since earlier branches have already taken the smaller values. A
  // field is read as `(value - start) / weight % length`. With lengths 2 and 3, value 5 gives 5 /
  // 1 % 2 = 1 and 5 / 2 % 3 = 2.
  EXPECT_TOKENS(
      generator.from_usize.tokens(),
      "if value < (0usize + ((0usize + 0) + " + std::string(kBarSize) +
          ")) { Self::Bar@2("
          "<bool@3 as ::quillon::Enum> ::from_usize((value - (0usize + 0)) / 1usize %"
          " <bool@3 as ::quillon::Enum> ::LENGTH),"
          "<A@4 as ::quillon::Enum> ::from_usize((value - (0usize + 0)) /"
          " (1usize * <bool@3 as ::quillon::Enum> ::LENGTH) %"
          " <A@4 as ::quillon::Enum> ::LENGTH),) } else");
  // The arm is the inverse, adding weight times index for each field: 0 + 1 * 1 + 2 * 2 = 5 for
  // the same lengths. Tuple fields have no names to bind, so they become `p0` and `p1`.
  EXPECT_TOKENS(
      generator.into_usize.tokens(),
      "Self::Bar@2(p0, p1,) => (((0usize + 0) + 1usize * ::quillon::Enum::into_usize(p0))"
      " + (1usize * <bool@3 as ::quillon::Enum> ::LENGTH) *"
      " ::quillon::Enum::into_usize(p1)),");
  EXPECT_TOKENS(generator.length.expr.tokens(),
                "((0usize + 0) + " + std::string(kBarSize) + ")");
  EXPECT_EQ(generator.length.units, 0u);
}

TEST_F(WorkedExample, UnitVariantContinuesAfterFieldedBlock) {
  generator.handle_variant(bar);
  // Pieces are only appended, so the size before the call marks where the new variant's tokens
  // begin.
  const std::size_t arms_before = generator.into_usize.size();
  generator.handle_variant(empty);
  EXPECT_TOKENS(
      generator.into_usize.tokens().subspan(arms_before),
      "Self::Empty@5 => (0usize + ((0usize + 0) + " + std::string(kBarSize) + ")),");
  EXPECT_TOKENS(generator.length.rendered().tokens(), baz_start());
}

TEST_F(WorkedExample, NamedVariantPieces) {
  generator.handle_variant(bar);
  generator.handle_variant(empty);
  const std::size_t chain_before = generator.from_usize.size();
  const std::size_t arms_before = generator.into_usize.size();
  generator.handle_variant(baz);
  const std::string start = baz_start();
  // With `Bar` of size 6 and lengths 3 and 4 for `A` and `X`, `Baz` covers 7 to 18. Value 12
  // leaves 5 after the start, so `fa` is 5 % 3 = 2 and `fx` is 5 / 3 % 4 = 1; the arm gives back 7
  // + 2 + 3 * 1 = 12.
  EXPECT_TOKENS(generator.from_usize.tokens().subspan(chain_before),
                "if value < (0usize + (" + start + " + " + std::string(kBazSize) +
                    ")) { Self::Baz@6 {"
                    " fa@7: <A@8 as ::quillon::Enum> ::from_usize((value - " +
                    start +
                    ") / 1usize % <A@8 as ::quillon::Enum> ::LENGTH),"
                    " fx@9: <X@10 as ::quillon::Enum> ::from_usize((value - " +
                    start +
                    ") / (1usize * <A@8 as ::quillon::Enum> ::LENGTH) %"
                    " <X@10 as ::quillon::Enum> ::LENGTH), } } else");
  EXPECT_TOKENS(generator.into_usize.tokens().subspan(arms_before),
                "Self::Baz@6 { fa@7, fx@9, } => ((" + start +
                    " + 1usize * ::quillon::Enum::into_usize(fa@7))"
                    " + (1usize * <A@8 as ::quillon::Enum> ::LENGTH) *"
                    " ::quillon::Enum::into_usize(fx@9)),");
  // The index counted for `Empty` has moved into the expression as part of `start`, so the outer
  // count is 0 again.
  EXPECT_TOKENS(generator.length.rendered().tokens(),
                "(0usize + (" + start + " + " + std::string(kBazSize) + "))");
}

// A product over no fields is the bare `1usize`, so the variant has one index but goes through the
// range branch. That index is folded into the expression, not counted, hence `units` stays 0.
TEST(EnumGenerator, VariantsWithEmptyFieldListsTakeOneIndex) {
  struct Case {
    Fields fields;
    std::string_view piece;
    std::string_view arm;
  };
  const Case cases[] = {
      {named_fields({}),
       "if value < (0usize + ((0usize + 0) + 1usize)) { Self::V@1 {} } else",
       "Self::V@1 {} => (0usize + 0),"},
      {unnamed_fields({}),
       "if value < (0usize + ((0usize + 0) + 1usize)) { Self::V@1() } else",
       "Self::V@1() => (0usize + 0),"},
  };
  for (const Case& c : cases) {
    EnumGenerator generator = EnumGenerator::empty(quillon_path.tokens());
    generator.handle_variant(Variant{Token::ident("V", 1), {}, c.fields});
    EXPECT_TOKENS(generator.from_usize.tokens(), c.piece);
    EXPECT_TOKENS(generator.into_usize.tokens(), c.arm);
    EXPECT_EQ(generator.length.units, 0u);
  }
}

// Binding names restart at `p0` in each arm, as each arm is its own scope. `W` starts where `V`
// ends: with a length of 2 for `T`, `V` has 0 and 1 and `W` begins at 2.
TEST(EnumGenerator, OneFieldTupleVariantAndFreshBindingsPerVariant) {
  const TokenStream t = tokens("T@2");
  const TokenStream u = tokens("U@4");
  EnumGenerator generator = EnumGenerator::empty(quillon_path.tokens());
  generator.handle_variant(
      Variant{Token::ident("V", 1), {}, unnamed_fields({t.tokens()})});
  generator.handle_variant(
      Variant{Token::ident("W", 3), {}, unnamed_fields({u.tokens()})});
  EXPECT_TOKENS(
      generator.into_usize.tokens(),
      "Self::V@1(p0,) => ((0usize + 0) + 1usize * ::quillon::Enum::into_usize(p0)),"
      "Self::W@3(p0,) => ((0usize + ((0usize + 0) + (1usize * <T@2 as ::quillon::Enum>"
      " ::LENGTH))) + 1usize * ::quillon::Enum::into_usize(p0)),");
}

// A field called `value` needs no renaming in `from_usize`: before the colon it is a field label
// and binds nothing, so `value` in the expression is still the parameter.
TEST(EnumGenerator, FieldNamedLikeTheParameterIsNumberedAsAnyOther) {
  const TokenStream t = tokens("T@3");
  EnumGenerator generator = EnumGenerator::empty(quillon_path.tokens());
  generator.handle_variant(Variant{
      Token::ident("V", 1), {}, named_fields({{Token::ident("value", 2), t.tokens()}})});
  EXPECT_TOKENS(
      generator.from_usize.tokens(),
      "if value < (0usize + ((0usize + 0) + (1usize * <T@3 as ::quillon::Enum>"
      " ::LENGTH))) { Self::V@1 { value@2: <T@3 as ::quillon::Enum> ::from_usize("
      "(value - (0usize + 0)) / 1usize % <T@3 as ::quillon::Enum> ::LENGTH), } } else");
}

}  // namespace
}  // namespace quillon
