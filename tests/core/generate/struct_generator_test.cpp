/*
 * Checks the Rust expressions a struct's derive is built from: its number of values, the index of
 * a value and the way back. The index is a mixed-radix number with the first field as its lowest
 * digit, and a later field weighted by the product of the lengths before it. Comparisons are on
 * token text with spans, so the order of factors and trailing commas matter too. The last test
 * runs the whole generator and finds the same expressions inside the finished impls.
 */
#include "derive_struct/struct_generator.h"

#include <gtest/gtest.h>

#include "support/fields.h"
#include "support/set_key_text.h"
#include "support/token_text.h"

namespace quillon {
namespace {

using testing::named_fields;
using testing::tokens;
using testing::unnamed_fields;

// The runtime's path without `#[quillon(crate = "...")]`.
const TokenStream quillon_path = tokens("::quillon");

// Input types with spans: `T` is span 2, `U` span 4, field names 1 and 3.
class StructFields : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so both type streams must stay above the field
  // lists built from them.
  TokenStream t = tokens("T@2");
  TokenStream u = tokens("U@4");
  Fields named_a = named_fields({{Token::ident("a", 1), t.tokens()}});
  Fields named_ab = named_fields(
      {{Token::ident("a", 1), t.tokens()}, {Token::ident("b", 3), u.tokens()}});
  Fields unnamed_t = unnamed_fields({t.tokens()});
  Fields unnamed_tu = unnamed_fields({t.tokens(), u.tokens()});
};

TEST_F(StructFields, UnitStructHasOneValue) {
  // The product over no fields is 1, so a unit struct has one value, at index 0, and building it
  // never reads `value`.
  const StructGenerator generator =
      StructGenerator::from_fields(Fields{}, quillon_path.tokens());
  EXPECT_TOKENS(generator.length.tokens(), "1usize");
  EXPECT_TOKENS(generator.from_usize.tokens(), "Self");
  EXPECT_TOKENS(generator.into_usize.tokens(), "0usize");
}

TEST_F(StructFields, EmptyBodiesKeepTheirConstructor) {
  // Length and index are those of a unit struct, but the delimiters must be kept: in Rust a bare
  // `Self` would name the constructor function of `S()` and would not compile for `S {}`.
  const StructGenerator braces =
      StructGenerator::from_fields(named_fields({}), quillon_path.tokens());
  EXPECT_TOKENS(braces.length.tokens(), "1usize");
  EXPECT_TOKENS(braces.from_usize.tokens(), "Self {}");
  EXPECT_TOKENS(braces.into_usize.tokens(), "0usize");
  const StructGenerator parens =
      StructGenerator::from_fields(unnamed_fields({}), quillon_path.tokens());
  EXPECT_TOKENS(parens.length.tokens(), "1usize");
  EXPECT_TOKENS(parens.from_usize.tokens(), "Self ()");
  EXPECT_TOKENS(parens.into_usize.tokens(), "0usize");
}

TEST_F(StructFields, OneNamedField) {
  const StructGenerator generator =
      StructGenerator::from_fields(named_a, quillon_path.tokens());
  // A named field's length goes before the product so far, an unnamed one's after it. The value is
  // the same, but the expected text differs.
  EXPECT_TOKENS(generator.length.tokens(),
                "(<T@2 as ::quillon::Enum> ::LENGTH * 1usize)");
  EXPECT_TOKENS(generator.into_usize.tokens(),
                "(0usize + 1usize * ::quillon::Enum::into_usize(self.a@1))");
  EXPECT_TOKENS(generator.from_usize.tokens(),
                "Self { a@1: <T@2 as ::quillon::Enum> ::from_usize(value / 1usize %"
                " <T@2 as ::quillon::Enum> ::LENGTH), }");
}

TEST_F(StructFields, OneUnnamedField) {
  const StructGenerator generator =
      StructGenerator::from_fields(unnamed_t, quillon_path.tokens());
  EXPECT_TOKENS(generator.length.tokens(),
                "(1usize * <T@2 as ::quillon::Enum> ::LENGTH)");
  EXPECT_TOKENS(generator.into_usize.tokens(),
                "(0usize + 1usize * ::quillon::Enum::into_usize(self.0))");
  EXPECT_TOKENS(generator.from_usize.tokens(),
                "Self(<T@2 as ::quillon::Enum> ::from_usize(value / 1usize %"
                " <T@2 as ::quillon::Enum> ::LENGTH),)");
}

TEST_F(StructFields, TwoNamedFields) {
  const StructGenerator generator =
      StructGenerator::from_fields(named_ab, quillon_path.tokens());
  // The product of the lengths before `b` is both its weight in into_usize and its divisor in
  // from_usize, and the round trip needs the two to agree. With two values in `T` and three in
  // `U`, a = 1 and b = 2 give 1 + 2 * 2 = 5; back, 5 / 1 % 2 = 1 and 5 / 2 % 3 = 2.
  constexpr std::string_view t_product = "(<T@2 as ::quillon::Enum> ::LENGTH * 1usize)";
  EXPECT_TOKENS(generator.length.tokens(),
                "(<U@4 as ::quillon::Enum> ::LENGTH * " + std::string(t_product) + ")");
  EXPECT_TOKENS(generator.into_usize.tokens(),
                "((0usize + 1usize * ::quillon::Enum::into_usize(self.a@1)) + " +
                    std::string(t_product) + " * ::quillon::Enum::into_usize(self.b@3))");
  EXPECT_TOKENS(generator.from_usize.tokens(),
                "Self { a@1: <T@2 as ::quillon::Enum> ::from_usize(value / 1usize %"
                " <T@2 as ::quillon::Enum> ::LENGTH),"
                " b@3: <U@4 as ::quillon::Enum> ::from_usize(value / " +
                    std::string(t_product) + " % <U@4 as ::quillon::Enum> ::LENGTH), }");
}

TEST_F(StructFields, TwoUnnamedFields) {
  const StructGenerator generator =
      StructGenerator::from_fields(unnamed_tu, quillon_path.tokens());
  constexpr std::string_view t_product = "(1usize * <T@2 as ::quillon::Enum> ::LENGTH)";
  EXPECT_TOKENS(generator.length.tokens(),
                "(" + std::string(t_product) + " * <U@4 as ::quillon::Enum> ::LENGTH)");
  EXPECT_TOKENS(generator.into_usize.tokens(),
                "((0usize + 1usize * ::quillon::Enum::into_usize(self.0)) + " +
                    std::string(t_product) + " * ::quillon::Enum::into_usize(self.1))");
}

TEST(StructGenerator, UnitStructImpls) {
  const TokenStream out = derive_struct::generate(
      DerivedType::plain(Token::ident("U", 1)), StructData{Fields{}});
  // The length expression is used twice, as the constant and as the array's size, so both must
  // change together.
  EXPECT_TOKENS(out.tokens(),
                "#[automatically_derived] impl ::quillon::Enum for U@1 {"
                " const LENGTH: ::quillon::usize = 1usize;"
                " #[inline] fn from_usize(value: ::quillon::usize) -> Self { Self }"
                " #[inline] fn into_usize(self) -> ::quillon::usize { 0usize } }"
                " #[automatically_derived] impl<V> ::quillon::EnumArray<V> for U@1 {"
                " type Array = [V; 1usize]; }" +
                    testing::set_key_impl_text("U@1"));
}

}  // namespace
}  // namespace quillon
