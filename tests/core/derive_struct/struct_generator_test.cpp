/*
 * Checks the tokens that number a struct's values, treating its fields as digits of one number in
 * which the first field varies fastest. `StructGenerator::from_fields` produces the length and
 * both conversions in one call, and a table compares these for each style of field list. The last
 * test checks the complete impls that `derive_struct::generate` builds around such pieces.
 */
#include "derive_struct/struct_generator.h"

#include <gtest/gtest.h>

#include "derive_struct/derive_struct.h"
#include "support/fields.h"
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
  // These streams must be declared ahead of the field lists below, whose initialisers read them.
  TokenStream t = tokens("T@2");
  TokenStream u = tokens("U@4");
  Fields named_a = named_fields({{Token::ident("a", 1), t.tokens()}});
  Fields named_ab = named_fields(
      {{Token::ident("a", 1), t.tokens()}, {Token::ident("b", 3), u.tokens()}});
  Fields unnamed_t = unnamed_fields({t.tokens()});
  Fields unnamed_tu = unnamed_fields({t.tokens(), u.tokens()});
};

// Each style with no, one and two fields: the operand order of the running
// product, how a field is reached and the constructor's delimiter.
TEST_F(StructFields, NumbersTheFieldsInMixedRadix) {
  const std::string t_length = "<T@2 as ::quillon::Enum> ::LENGTH";
  const std::string u_length = "<U@4 as ::quillon::Enum> ::LENGTH";
  // The first field has weight 1 in both styles, so named and tuple cases share this text.
  const std::string t_digit =
      "<T@2 as ::quillon::Enum> ::from_usize(value / 1usize % " + t_length + ")";
  // Named fields put each new factor on the left of the product, tuple fields on the right. The
  // value is the same but the tokens are not, so both orders are spelled out. With lengths 2 for
  // `T` and 3 for `U`, the length is 6, and value 5 splits into 5 / 1 % 2 = 1 and 5 / 2 % 3 = 2,
  // which join again as 1 * 1 + 2 * 2 = 5.
  const struct {
    const char* what;
    Fields fields;
    std::string length, into_usize, from_usize;
  } cases[] = {
      {"unit", Fields{}, "1usize", "0usize", "Self"},
      {"empty braces", named_fields({}), "1usize", "0usize", "Self {}"},
      {"empty parentheses", unnamed_fields({}), "1usize", "0usize", "Self ()"},
      {"one named", named_a, "(" + t_length + " * 1usize)",
       "(0usize + 1usize * ::quillon::Enum::into_usize(self.a@1))",
       "Self { a@1: " + t_digit + ", }"},
      {"one unnamed", unnamed_t, "(1usize * " + t_length + ")",
       "(0usize + 1usize * ::quillon::Enum::into_usize(self.0))",
       "Self(" + t_digit + ",)"},
      {"two named", named_ab, "(" + u_length + " * (" + t_length + " * 1usize))",
       "((0usize + 1usize * ::quillon::Enum::into_usize(self.a@1)) + (" + t_length +
           " * 1usize) * ::quillon::Enum::into_usize(self.b@3))",
       "Self { a@1: " + t_digit +
           ", b@3: <U@4 as ::quillon::Enum> ::from_usize(value / (" + t_length +
           " * 1usize) % " + u_length + "), }"},
      {"two unnamed", unnamed_tu, "((1usize * " + t_length + ") * " + u_length + ")",
       "((0usize + 1usize * ::quillon::Enum::into_usize(self.0)) + (1usize * " +
           t_length + ") * ::quillon::Enum::into_usize(self.1))",
       "Self(" + t_digit + ", <U@4 as ::quillon::Enum> ::from_usize(value / (1usize * " +
           t_length + ") % " + u_length + "),)"},
  };
  for (const auto& c : cases) {
    // All cases run through the same three checks, so the trace is what tells a failing one apart.
    SCOPED_TRACE(c.what);
    const StructGenerator generator =
        StructGenerator::from_fields(c.fields, quillon_path.tokens());
    EXPECT_TOKENS(generator.length.tokens(), c.length);
    EXPECT_TOKENS(generator.into_usize.tokens(), c.into_usize);
    EXPECT_TOKENS(generator.from_usize.tokens(), c.from_usize);
  }
}

// A struct without fields has one value: the empty product is 1 and the empty sum is 0. There is
// no chain of branches as for an enum, so `from_usize` is just `Self`.
TEST(StructGenerator, UnitStructImpls) {
  const TokenStream out = derive_struct::generate(
      DerivedType::plain(Token::ident("U", 1)), StructData{Fields{}});
  EXPECT_TOKENS(out.tokens(),
                "#[automatically_derived] impl ::quillon::Enum for U@1 {"
                " const LENGTH: ::quillon::usize = 1usize;"
                " #[inline] fn from_usize(value: ::quillon::usize) -> Self { Self }"
                " #[inline] fn into_usize(self) -> ::quillon::usize { 0usize } }"
                " #[automatically_derived] impl<V> ::quillon::EnumArray<V> for U@1 {"
                " type Array = [V; 1usize]; }");
}

}  // namespace
}  // namespace quillon
