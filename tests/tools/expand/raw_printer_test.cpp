/*
 * Checks that `print_raw` spaces tokens as the compiler's own printer does. The table lexes a
 * source text and compares the printed form; its odd-looking spacing is intended and must not be
 * tidied. Separate tests cover tokens built through `TokenStream` and very deep nesting.
 */
#include "raw_printer.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "rust_lexer.h"
#include "tokens/token_stream.h"

namespace quillon::expand {
namespace {

// Source lexed into tokens with the spacing the compiler gives them; the
// expected texts are what `proc_macro::TokenStream::to_string()` printed for
// the same tokens rebuilt with fresh spans (line breaks of its layout taken
// out).
std::string raw(std::string_view source) {
  // `print_raw` reads the tokens held by this variable. The unqualified `get` is found through its
  // argument, which C++20 allows with explicit template arguments.
  auto lexed = lexer::lex(source);
  return print_raw(get<lexer::Lexed>(lexed).tokens);
}

struct Case {
  std::string_view source;
  std::string_view printed;
};

class PrintsRaw : public testing::TestWithParam<Case> {};

TEST_P(PrintsRaw, LikeTheCompiler) {
  EXPECT_EQ(raw(GetParam().source), GetParam().printed) << GetParam().source;
}

// Spacing follows the tokens and not the blanks in the source: `a::b` and `a :: b` print alike,
// but `: :` stays apart because its first colon is not joint. Keywords count too: `f (x)` closes
// up to `f(x)`, while `if (a)` keeps its space.
INSTANTIATE_TEST_SUITE_P(
    Compiler, PrintsRaw,
    testing::Values(
        Case{"", ""}, Case{"a::b a :: b a: :b", "a :: b a :: b a : : b"},
        Case{"x=>y x==y x => y", "x => y x == y x => y"},
        Case{"'a &'a 'static", "'a & 'a 'static"},
        Case{"1.0 tup.0.1 a.b-c \"s\".len() 1 .0", "1.0 tup.0.1 a.b - c \"s\".len() 1.0"},
        Case{"#[x] # [y] # ! [z] #!x", "#[x] #[y] # ! [z] #! x"}, Case{"$x $ x", "$x $x"},
        Case{"f (x) let (a) if (a) match (a) {} Self() fn(u8) pub(crate) r#type() _ (x)",
             "f(x) let (a) if (a) match (a) {} Self() fn(u8) pub(crate) r#type() _ (x)"},
        Case{"{} {a} [] (,) ;; , ,a,b;", "{} { a } [] (,);; , , a, b;"},
        Case{"a.. ..b a . b a.0 x.await", "a .. .. b a.b a.0 x.await"},
        Case{".. - -x !x & &x &&x", ".. - - x! x & & x && x"},
        Case{"< T > <<T as A>::B>", "< T > << T as A >:: B >"},
        Case{"()(a)[b]{c}{ }", "() (a) [b] { c } {}"},
        Case{"x?; - 1; a = -b; x as u8", "x ?; - 1; a = - b; x as u8"},
        Case{"compile_error! { \"x\" } if !x {} r#fn ! x",
             "compile_error! { \"x\" } if ! x {} r#fn! x"},
        Case{"'a (x) 'a, x 'a; ;x;", "'a (x) 'a, x 'a; ; x;"},
        Case{"=>> ->> ..= ... ...= <<= >>= != <- <=>",
             "=>> ->> ..= ... ...= <<= >>= != <- <=>"},
        Case{"a.-b .. .0 @ ~ ? $crate::x", "a.- b .. .0 @ ~ ? $crate :: x"},
        Case{"/// d\nstruct S;", "#[doc = \" d\"] struct S;"}));

// These tokens come from the builder, without a source text: name and number merge into `p3`, and
// the suffix shows in `12usize` but not in `0`.
TEST(RawPrinter, PrintsNumberedTokens) {
  TokenStream stream;
  stream.numbered_ident("p", 3).punct(',').usize_literal(12).unsuffixed_literal(0);
  EXPECT_EQ(print_raw(stream.tokens()), "p3, 12usize 0");
}

// Nested empty brackets print without spaces, so the output must equal the input.
TEST(RawPrinter, DeepNestingDoesNotRecurse) {
  constexpr std::size_t depth = 100000;
  const std::string source = std::string(depth, '[') + std::string(depth, ']');
  EXPECT_EQ(raw(source), source);
}

}  // namespace
}  // namespace quillon::expand
