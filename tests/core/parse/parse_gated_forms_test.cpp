// Forms that the compiler's parser accepts and hands to a derive, to refuse
// them only after expansion (or behind a feature gate): the derive must
// parse them all the same, or its failure hides the compiler's message.
#include <gtest/gtest.h>

#include "parse/parse_test_support.h"

namespace quillon {
namespace {

using parse_testing::Case;
using parse_testing::expect_summaries;
using parse_testing::parse_summary;

TEST(ParseGatedForms, WherePredicates) {
  const Case cases[] = {
      {"struct S<T>(T) where #[cfg(all())] T: Copy, #[allow(x)] #[doc = \"y\"] u8: Copy;",
       "struct S (T)"},
      {"struct S<T, U>(T, U) where T == U, U = T, Vec<T> == Vec<U>;", "struct S (T; U)"},
      {"struct S<T> where T == dyn A + Send { a: T }", "struct S { a: T }"},
      {"struct S<T: Iterator<next(..): Send>>(T) where T::next(..): Send, <T as "
       "I>::next(..): Send;",
       "struct S (T)"},
  };
  expect_summaries(cases);
}

TEST(ParseGatedForms, BoundModifiers) {
  const Case cases[] = {
      {"struct S<T: [const] Clone + ~const Default + const Copy>(T);", "struct S (T)"},
      {"struct S<T>(T) where T: [const] Fn() + ?Sized;", "struct S (T)"},
      {"struct S(Box<dyn [const] Tr>, u8);", "struct S (Box < dyn [ const ] Tr >; u8)"},
  };
  expect_summaries(cases);
}

TEST(ParseGatedForms, Types) {
  const Case cases[] = {
      {"struct S(unsafe<'a> &'a u8, u8);", "struct S (unsafe < 'a > & 'a u8; u8)"},
      {"struct S(Option<unsafe<'a, 'b> fn(&'a u8, &'b u8)>, u8);",
       "struct S (Option < unsafe < 'a , 'b > fn ( & 'a u8 , & 'b u8 ) >; u8)"},
      // `unsafe` before a function pointer is still the qualifier.
      {"struct S(unsafe fn(), unsafe extern \"C\" fn());",
       "struct S (unsafe fn ( ); unsafe extern \"C\" fn ( ))"},
      {"struct S(&'a pin mut u8, &pin const u8, &pin);",
       "struct S (& 'a pin mut u8; & pin const u8; & pin)"},
  };
  expect_summaries(cases);
}

TEST(ParseGatedForms, FunctionPointerParameters) {
  const Case cases[] = {
      {"struct S(fn(mut x: u8), fn(&x: &u8), fn(&&x: &&u8));",
       "struct S (fn ( mut x : u8 ); fn ( & x : & u8 ); fn ( && x : && u8 ))"},
      {"struct S(fn(x: u8, mut y: u8, _: u8, r#in: u8), u8);",
       "struct S (fn ( x : u8 , mut y : u8 , _ : u8 , r#in : u8 ); u8)"},
      {"struct S(fn(self), fn(mut self), fn(&self), fn(&'a mut self, u8));",
       "struct S (fn ( self ); fn ( mut self ); fn ( & self ); fn ( & 'a mut self , u8 "
       "))"},
      {"struct S(fn(self: u8), fn(mut self: Box<u8>, ...));",
       "struct S (fn ( self : u8 ); fn ( mut self : Box < u8 >, ... ))"},
      // A `$p:pat` fragment as the name.
      {"struct S(fn($(x): u8), fn(u8, $(_): u8));",
       "struct S (fn ( $( x ) : u8 ); fn ( u8 , $( _ ) : u8 ))"},
  };
  expect_summaries(cases);
}

TEST(ParseGatedForms, ClosureBinderInADiscriminant) {
  const Case cases[] = {
      {"enum E { A = for<'a> |x: &'a u8| -> isize { 1 }, B = for<'a> move |_: &'a u8| 2, "
       "C }",
       "enum E { A | B | C }"},
      // A closure's return type may hold commas; a `let` pattern's leading
      // `|` starts no closure.
      {"enum E { A = || -> Result<u8, u8> { Ok(1) }, B = |x: u8| -> Vec<u8, u8> { 0 }, C "
       "}",
       "enum E { A | B | C }"},
      {"enum E { A = for<'a> |_: &'a u8| -> Option<(u8, u8)> { None }, B = move || -> "
       "A<B, C> "
       "{}, C }",
       "enum E { A | B | C }"},
      {"enum E { A = if let | 1 = 1 { 1 } else { 0 }, B, C = if let | 1 | 2 = x { 3 } "
       "else { 4 "
       "}, D }",
       "enum E { A | B | C | D }"},
      // `for` loops keep their operand: `<` after `in` is a qualified path.
      {"enum E { A = { for x in [1] {} 0 }, B = for x in <T>::X {}, C }",
       "enum E { A | B | C }"},
  };
  expect_summaries(cases);
}

TEST(ParseGatedForms, PatternsInFunctionPointersAreCopied) {
  // Patterns the compiler's own parser refuses before any derive runs: a
  // parameter list is one group, copied as it stands.
  EXPECT_EQ(parse_summary("struct S(fn((a, b): (u8, u8)), fn(ref x: u8));"),
            "struct S (fn ( ( a , b ) : ( u8 , u8 ) ); fn ( ref x : u8 ))");
}

}  // namespace
}  // namespace quillon
