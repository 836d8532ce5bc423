// The forms most likely to be cut in the wrong place: turbofish commas, `>>`
// and `>=` closing generics, macro fragments in invisible groups, function
// pointers, qualified paths and raw identifiers.
#include <gtest/gtest.h>

#include "parse/parse_definition.h"
#include "parse/parse_test_support.h"

namespace quillon {
namespace {

using parse_testing::Case;
using parse_testing::expect_summaries;
using parse_testing::parse_summary;

TEST(ParseHardForms, SplitWhereTheCompilerSplits) {
  const Case cases[] = {
      {"enum E { A = f::<A, B>(), B = g::<C<D, E>>(), C }", "enum E { A | B | C }"},
      {"enum E { A = <T as Tr<A, B>>::f::<X, Y>(), B }", "enum E { A | B }"},
      // A cast to a generic path: its comma is inside the `<>`.
      {"enum E { A = 0 as m::Alias<isize, u8>, B }", "enum E { A | B }"},
      // Its generic arguments end the type: `as` casts again.
      {"enum E { A = 0 as Int<u8, u8> as Int<u8, u8>, B }", "enum E { A | B }"},
      // A path cut short after `::` ends there; the comma still splits.
      {"enum E { A = 0 as a::, B }", "enum E { A | B }"},
      {"enum E { A = a < b, c, d = e < f }", "enum E { A | c | d }"},
      {"struct S(Vec<Vec<Vec<u8>>>, u8);", "struct S (Vec < Vec < Vec < u8 >>>; u8)"},
      {"struct S<T: Into<u8>=u8, U: A<B<u8>>=X, const N: usize=3>(T, U);",
       "struct S (T; U)"},
      {"struct S(<<A as B>::C as D>::E, u8);",
       "struct S (<< A as B >:: C as D >:: E; u8)"},
      {"struct S(for<'a> unsafe extern \"C\" fn(&'a u8, ...) -> u8, u8);",
       "struct S (for < 'a > unsafe extern \"C\" fn ( & 'a u8 , ... ) -> u8; u8)"},
      {"struct S(fn() -> Vec<u8>, u8);", "struct S (fn ( ) -> Vec < u8 >; u8)"},
      {"struct S(Box<dyn Fn(A, B) -> C + Send>, u8);",
       "struct S (Box < dyn Fn ( A , B ) -> C + Send >; u8)"},
      {"struct S { r#type: r#enum::r#fn<r#u8>, r#where: u8 }",
       "struct S { r#type: r#enum :: r#fn < r#u8 >; r#where: u8 }"},
      {"enum r#enum { r#struct(r#u8), r#union { r#in: u8 } }",
       "enum r#enum { r#struct (r#u8) | r#union { r#in: u8 } }"},
      {"struct S([u8; size_of::<A, B>()], [u8; <T as X>::N]);",
       "struct S ([ u8 ; size_of ::< A , B > ( ) ]; [ u8 ; < T as X >:: N ])"},
  };
  expect_summaries(cases);
}

// `$( .. )` stands for an invisible group: how `macro_rules!` fragments
// (`$t:ty`, `$v:vis`, `$e:expr`, ...) reach a derive.
TEST(ParseHardForms, InvisibleGroupsFromMacroFragments) {
  const Case cases[] = {
      // (`<$(` prints as `<$(` because the test lexer joins `<` to `$`.)
      // `$t:ty` as a field type is that one tree, copied as it arrived.
      {"struct S { a: $(u8), b: $(Vec<u8>) }",
       "struct S { a: $( u8 ); b: $( Vec < u8 > ) }"},
      {"struct S($(u8), $($(A)));", "struct S ($( u8 ); $( $( A ) ))"},
      {"struct S(Vec<$(u8)>, &$('a) $(T), [$(u8); $(N + 1)]);",
       "struct S (Vec <$( u8 ) >; &$( 'a ) $( T ); [ $( u8 ) ; $( N + 1 ) ])"},
      // An empty `$v:vis`, or one holding `pub`, before fields and items.
      {"$() struct S { $() a: u8, $(pub) b: u8, $(pub(crate)) c: u8 }",
       "struct S { a: u8; b: u8; c: u8 }"},
      {"$(pub) struct S($() u8, $(pub) $(u16));", "struct S (u8; $( u16 ))"},
      // A `$v:vis` passed on through a second macro arrives in two groups.
      {"$($(pub)) struct S { $($(pub(crate))) a: u8 }", "struct S { a: u8 }"},
      {"enum E { $() A, $(pub) B(u8) }", "enum E { A | B (u8) }"},
      // A type fragment starting with `crate` is no visibility.
      {"struct S($(crate::A));", "struct S ($( crate :: A ))"},
      // `$e:expr` as a discriminant, `$m:meta` in an attribute.
      {"enum E { A = $(f::<A, B>()), B = $(1) + 2, C }", "enum E { A | B | C }"},
      {"#[$(derive(Copy))] #[doc = $(\"x\")] struct S;", "struct S;"},
      // `$l:lifetime` and `$p:path` in generics and bounds.
      {"struct S<$('a), T: $(Copy) + $('a)>(&$('a) T) where T: $(a::B<u8>);",
       "struct S (&$( 'a ) T)"},
      {"struct S(<$(T) as $(Tr)>::X, dyn $(Tr) + Send, Iterator<Item = $(u8)>);",
       "struct S (<$( T ) as $( Tr ) >:: X; dyn $( Tr ) + Send; Iterator < Item = $( u8 "
       ") >)"},
      // Identifiers and punctuation inside invisible groups are read through.
      {"struct $(S) { $(a): u8 }", "struct S { a: u8 }"},
  };
  expect_summaries(cases);
}

TEST(ParseHardForms, AnInvisibleGroupIsOnePieceOfAType) {
  // Whatever it holds, a fragment is skipped whole: a type never ends inside one.
  EXPECT_EQ(parse_summary("struct S { a: Vec $(<u8>, b), c: u16 }"),
            "struct S { a: Vec $( < u8 >, b ); c: u16 }");
  // Nor does the `>` of `->` join a `-` before the fragment.
  EXPECT_EQ(parse_summary("struct S { a: fn() -$(> u8, b: u8), c: u16 }"),
            "struct S { a: fn ( ) -$( > u8 , b : u8 ); c: u16 }");
}

TEST(ParseHardForms, TypesKeepTheirInputTokensAndSpans) {
  const parse_testing::Input input("struct S { a: Vec<u8>, b: &'a [u8; 3] }");
  auto parsed = parse_definition(input.tokens());
  ASSERT_TRUE(holds_alternative<Definition>(parsed));
  const auto& fields = get<StructData>(get<Definition>(parsed).data).fields.list;
  ASSERT_EQ(fields.size(), 2u);
  const std::span<const Token> body = input.tokens().subspan(3);  // `struct S {` .. `}`
  EXPECT_EQ(fields[0].member.span(), body[0].span());
  EXPECT_EQ(fields[0].type.data(), &body[2]);
  EXPECT_EQ(fields[0].type.size(), 4u);
  EXPECT_EQ(fields[1].type.data(), &body[9]);
  EXPECT_EQ(fields[1].type.size(), 7u);
  EXPECT_EQ(parse_testing::print(fields[1].type), "& 'a [ u8 ; 3 ]");
}

}  // namespace
}  // namespace quillon
