// The parser's model of common definitions: name, kind, variants, field names
// and each field type's exact tokens.
#include "parse/parse_definition.h"

#include <gtest/gtest.h>

#include "parse/parse_test_support.h"
#include "support/token_text.h"

namespace quillon {
namespace {

using parse_testing::Case;
using parse_testing::expect_summaries;

// In the expected summaries `;` separates fields and `|` separates variants, so `Bar(bool, A),
// Empty` becomes `Bar (bool; A) | Empty`. Empty delimiters are kept apart from none at all:
// `struct S;`, `struct S ()` and `struct S {}` are three results. Generics, where clauses and
// discriminants do not show, so the rows that have them check that the parser finds where they
// end.
TEST(ParseDefinition, CommonForms) {
  // A trailing comma adds no field or variant: `(A, B,)` and `(A, B)` give the same summary. The
  // union rows hold text that a struct or enum could not have: `union U<T> where T` is accepted,
  // while `enum E<T> where T` is an error in the tests of parse errors.
  const Case cases[] = {
      {"struct S;", "struct S;"},
      {"struct S();", "struct S ()"},
      {"struct S {}", "struct S {}"},
      {"struct S(A, B);", "struct S (A; B)"},
      {"struct S(A, B,);", "struct S (A; B)"},
      {"struct S { a: A }", "struct S { a: A }"},
      {"struct S { a: A, b: B, }", "struct S { a: A; b: B }"},
      {"struct S<T>(T) where T: X;", "struct S (T)"},
      {"struct S<T> where T: X;", "struct S;"},
      {"struct S<T> where T: X { a: T }", "struct S { a: T }"},
      // A union is read up to its name, whatever follows.
      {"union U { a: u32, b: f32 }", "union U"},
      {"pub union U<T: Copy> where T: Clone { a: T }", "union U"},
      {"union U(u32);", "union U"},
      {"union U<T> where T", "union U"},
      {"union U { a: u8 } #[x]", "union U"},
      {"enum E {}", "enum E {}"},
      {"enum E { A }", "enum E { A }"},
      {"enum E { A, B, }", "enum E { A | B }"},
      {"enum Foo { Bar(bool, A), Empty, Baz { fa: A, fx: X } }",
       "enum Foo { Bar (bool; A) | Empty | Baz { fa: A; fx: X } }"},
      {"enum E { A = 1, B = 2 }", "enum E { A | B }"},
      {"enum E { A() , B {} }", "enum E { A () | B {} }"},
      {"enum E<T> { A(T) }", "enum E { A (T) }"},
      {"enum E<T> where T: Copy { A(T) }", "enum E { A (T) }"},
  };
  expect_summaries(cases);
}

// The parenthesis after `pub` has to be looked into. `(crate)`, `(super)`, `(self)` and `(in
// path)` limit the visibility and are dropped, but `(crate::A)` begins with the same word and is
// the field's type. Deciding on the first word alone would swallow that type and leave the field
// without one.
TEST(ParseDefinition, AttributesDocCommentsAndVisibilityAreDropped) {
  // In an expected text such as `struct S (( u8 , u8 ))` the outer parentheses are the summary's
  // own around the field list, and the inner ones are tokens of the tuple type. Attributes appear
  // before the definition, variants, named fields and tuple fields, because each of these places
  // has to step over them.
  const Case cases[] = {
      {"#[repr(u8)] pub enum A { B, C }", "enum A { B | C }"},
      {"/// Docs.\n#[derive(quillon::Enum)]\n#[repr(C)]\nstruct S;", "struct S;"},
      {"pub(crate) struct S;", "struct S;"},
      {"pub(super) struct S;", "struct S;"},
      {"pub(self) struct S;", "struct S;"},
      {"pub(in crate::a::b) struct S;", "struct S;"},
      {"struct S { pub a: u8, pub(crate) b: u8, pub(in super::x) c: u8 }",
       "struct S { a: u8; b: u8; c: u8 }"},
      {"struct S(pub u8, pub(crate) u8);", "struct S (u8; u8)"},
      // `pub (u8, u8)` is a public field whose type is a tuple.
      {"struct S(pub (u8, u8));", "struct S (( u8 , u8 ))"},
      {"struct S(pub (crate::A));", "struct S (( crate :: A ))"},
      {"enum E { #[default] A, /** doc */ B(#[x] u8), #[cfg_attr(x, y)] C { #[z] f: u8 } "
       "}",
       "enum E { A | B (u8) | C { f: u8 } }"},
      {"struct S { #[cfg(all(a, b))] #[serde(rename = \"x\")] a: u8 }",
       "struct S { a: u8 }"},
  };
  expect_summaries(cases);
}

// The kept attributes of every item that has some, as
// `item: level path, ...[ deprecated][ copy]`, items joined by ` | `.
std::string attributes_summary(std::string_view source) {
  // A named local, so that the tokens are still there while the definition read from them is
  // printed below.
  const parse_testing::Input input(source);
  auto parsed = parse_definition(input.tokens());
  // No row expects `error`, so a source that fails to parse cannot pass for one whose items keep
  // nothing, which gives an empty string.
  if (holds_alternative<ParseError>(parsed)) return "error";
  const Definition& definition = get<Definition>(parsed);
  // Indexed by the numeric value of `lint.level`, so the order here has to follow the order of
  // that enum's values. A level added or moved there needs the same change here, or the names come
  // out wrong.
  constexpr std::string_view levels[] = {"allow", "warn", "deny", "forbid", "expect"};
  std::string out;
  // Appends one item to `out`. Both the definition and its parts go through here, so the order of
  // the calls below is the order of the items in the summary.
  const auto item = [&](std::string_view name, const Attributes& attributes) {
    // An item that keeps nothing leaves no trace, not even its name. That is why the rows for
    // attributes that must be ignored can expect an empty string.
    if (attributes.lints.empty() && !attributes.deprecated && !attributes.derives_copy)
      return;
    // The separator goes before an item and depends on what is already written, so skipped items
    // leave no stray ` | ` at either end.
    if (!out.empty()) out += " | ";
    out.append(name).append(":");
    // One attribute with several lints gives one setting for each, so the level is repeated:
    // `#[allow(a, b)]` prints `allow a, allow b,`. The comma follows the last lint too, which is
    // why expected texts end in one.
    for (const LintSetting& lint : attributes.lints) {
      out.append(" ").append(levels[static_cast<int>(lint.level)]);
      out.append(" ").append(parse_testing::print(lint.lint)).append(",");
    }
    // These are flags, so three `#[deprecated]` attributes print one word. They come after the
    // lints whatever the source order: `#[derive(Clone, Copy)] #[allow(unused)]` gives `allow
    // unused, copy`.
    if (attributes.deprecated) out += " deprecated";
    if (attributes.derives_copy) out += " copy";
  };
  const auto fields = [&](const Fields& of) {
    for (const Field& field : of.list) {
      // A tuple field has no name and is shown by its index: `B(#[allow(unused_braces)] u8)` gives
      // `0: allow unused_braces,`. The variant is not part of that label.
      item(testing::token_text(field.member), field.attributes);
    }
  };
  // The definition comes first, then its fields or variants in source order.
  item(definition.name.text(), definition.attributes);
  if (const auto* data = get_if<StructData>(&definition.data)) fields(data->fields);
  if (const auto* data = get_if<EnumData>(&definition.data)) {
    for (const Variant& variant : data->variants) {
      // A variant is listed before its own fields. In `C { #[deprecated] f: u8 }` the variant
      // keeps nothing, so just `f: deprecated` appears.
      item(variant.name.text(), variant.attributes);
      fields(variant.fields);
    }
  }
  return out;
}

// The first row shows what must not count: the text `allow(x)` inside a doc string, and variants
// that happen to be called `deprecated` and `unused`. In a lint list, `reason = "r"` is passed
// over because it is no lint path, and the lints after it are still read.
TEST(ParseDefinition, LintLevelsDeprecationAndCopyAreKept) {
  // Whether `Copy` is the standard one is decided on the whole path. `Copy`, `std::marker::Copy`
  // and `::core::marker::Copy` count; `my::Copy` ends in the same word and does not, nor does
  // `Copy::X`, which begins with it.
  const Case cases[] = {
      {"#[repr(u8)] #[doc = \"allow(x)\"] enum E { deprecated, unused(u8) }", ""},
      {"#[allow(unused_parens, clippy::modulo_one)] #[deny(deprecated)] struct S;",
       "S: allow unused_parens, allow clippy :: modulo_one, deny deprecated,"},
      {"#[warn(reason = \"r\", unused)] #[forbid(warnings)] #[expect(deprecated,)] "
       "struct S;",
       "S: warn unused, forbid warnings, expect deprecated,"},
      {"#[deprecated] #[deprecated = \"x\"] #[deprecated(note = \"y\")] union U { a: u8 "
       "}",
       "U: deprecated"},
      {"enum E { #[deprecated] A, B(#[allow(unused_braces)] u8), C { #[deprecated] f: u8 "
       "} }",
       "A: deprecated | 0: allow unused_braces, | f: deprecated"},
      // Through macro fragments: `#[$meta]` and a lint passed as `$lint:path`.
      {"struct S { #[$(allow(unused))] a: u8, #[deny($(m::x))] b: u8 }",
       "a: allow unused, | b: deny m :: x,"},
      // Not lint levels: a path that only ends in one, an item that is no path.
      {"#[x::allow(unused)] #[allow(\"unused\", 3)] #[deprecated::x] struct S;", ""},
      // A `#[derive]` that lists the standard `Copy`, in any of its paths.
      {"#[derive(Clone, Copy)] #[allow(unused)] enum E { A }", "E: allow unused, copy"},
      {"#[derive(Debug)] #[derive(::core::marker::Copy, Clone)] struct S;", "S: copy"},
      {"#[derive(std::marker::Copy)] struct S;", "S: copy"},
      {"#[derive($(Copy))] struct S;", "S: copy"},
      // Not the standard `Copy`: another crate's, a longer name, no path alone.
      {"#[derive(my::Copy, Copyable, Copy::X, alloc::marker::Copy, Copy = 1)] "
       "#[derive = \"Copy\"] #[copy] #[x::derive(Copy)] struct S;",
       ""},
  };
  // The second argument is the function that turns each source into text, so the expected column
  // is in the format of `attributes_summary`.
  expect_summaries(cases, attributes_summary);
}

// A type ends at a `,` outside every `<...>`, so the one in `HashMap<K, V>` stays inside. Each `>`
// of a joined `>>` closes one `<`, but the `>` of `->` closes none: counting it in `Box<dyn Fn(u8)
// -> u8>` would end the type before its return type.
TEST(ParseDefinition, FieldTypesAreTheirExactTokens) {
  // Tokens are printed with spaces between them, except that punctuation written together stays
  // together, as in `::<`, `>>` and `<-`. The `<` of `Foo<-1>` must still open generics. A field's
  // default is not part of its type: `b: Foo<u8> = Foo::new()` ends at the `=`, whereas the `=` in
  // `Iterator<Item = u8>` is inside the `<` and stays. `unsafe` before a field's name is dropped,
  // but before `extern "C" fn` it belongs to the type.
  const Case cases[] = {
      {"struct S(Option<A>);", "struct S (Option < A >)"},
      {"struct S(Vec<Vec<u8>>);", "struct S (Vec < Vec < u8 >>)"},
      {"struct S(HashMap<K, V>, u8);", "struct S (HashMap < K , V >; u8)"},
      {"struct S(::std::vec::Vec<u8>);", "struct S (:: std :: vec :: Vec < u8 >)"},
      {"struct S(Vec::<u8>);", "struct S (Vec ::< u8 >)"},
      {"struct S(self::A, super::B, crate::C, Self);",
       "struct S (self :: A; super :: B; crate :: C; Self)"},
      {"struct S(&'a u8, &'a mut T, &mut T, &&u8);",
       "struct S (& 'a u8; & 'a mut T; & mut T; && u8)"},
      {"struct S(*const u8, *mut u8);", "struct S (* const u8; * mut u8)"},
      {"struct S([u8], [u8; 4], [u8; N * 2], [u8; { 1 + 2 }]);",
       "struct S ([ u8 ]; [ u8 ; 4 ]; [ u8 ; N * 2 ]; [ u8 ; { 1 + 2 } ])"},
      {"struct S((), (u8,), (u8, u16), (u8));",
       "struct S (( ); ( u8 , ); ( u8 , u16 ); ( u8 ))"},
      {"struct S(!, _);", "struct S (!; _)"},
      {"struct S(Iterator<Item = u8>, X<Item: Copy + 'a>);",
       "struct S (Iterator < Item = u8 >; X < Item : Copy + 'a >)"},
      {"struct S(<T as Trait>::Assoc, <T>::A, <Vec<T> as IntoIterator>::Item);",
       "struct S (< T as Trait >:: Assoc; < T >:: A; < Vec < T > as IntoIterator >:: "
       "Item)"},
      {"struct S(fn(), fn(u8) -> u8, unsafe extern \"C\" fn(*const u8, ...) -> i32);",
       "struct S (fn ( ); fn ( u8 ) -> u8; unsafe extern \"C\" fn ( * const u8 , ... ) "
       "-> "
       "i32)"},
      {"struct S(for<'a> fn(&'a u8) -> &'a u8, fn(x: u8, _: u16));",
       "struct S (for < 'a > fn ( & 'a u8 ) -> & 'a u8; fn ( x : u8 , _ : u16 ))"},
      {"struct S(Box<dyn Fn(u8) -> u8>, Box<dyn A + Send + 'a>, dyn Send);",
       "struct S (Box < dyn Fn ( u8 ) -> u8 >; Box < dyn A + Send + 'a >; dyn Send)"},
      {"struct S(Box<dyn for<'a> Fn(&'a u8) + Send>, &'a (dyn A + Send));",
       "struct S (Box < dyn for < 'a > Fn ( & 'a u8 ) + Send >; & 'a ( dyn A + Send ))"},
      {"struct S(Box<Trait + Send>, Box<'a + Trait>);",
       "struct S (Box < Trait + Send >; Box < 'a + Trait >)"},
      {"struct S(impl Copy, impl Fn() + Send);",
       "struct S (impl Copy; impl Fn ( ) + Send)"},
      {"struct S(m!(a, b), m![a], m! { a }, a::m!());",
       "struct S (m ! ( a , b ); m ! [ a ]; m ! { a }; a :: m ! ( ))"},
      {"struct S(Foo<3>, Foo<-1>, Foo<{ N + 1 }>, Foo<'a, 'b, T>);",
       "struct S (Foo < 3 >; Foo <- 1 >; Foo < { N + 1 } >; Foo < 'a , 'b , T >)"},
      {"struct S { r#type: r#struct, a: A<r#fn> }",
       "struct S { r#type: r#struct; a: A < r#fn > }"},
      {"struct S { unsafe a: u8, pub unsafe b: fn() }", "struct S { a: u8; b: fn ( ) }"},
      {"struct S { a: Foo<u8>, b: Foo<u8> = Foo::new(), c: u8 = 3 }",
       "struct S { a: Foo < u8 >; b: Foo < u8 >; c: u8 }"},
  };
  expect_summaries(cases);
}

// The summary shows no generics, so what is checked is that the fields after them are found. A `>`
// may be joined to what follows: in `T: Into<u8>=u8` the `>=` closes the bound and starts the
// default, and in `A<B<u8>>=X` the `>>=` closes two levels first.
TEST(ParseDefinition, GenericParametersAndWhereClauses) {
  // Bounds may be empty, as in `T:,`, and lists may end in a comma. In an enum's where clause the
  // brace after `Clone + Send` is the body, so the predicates have to stop before it.
  const Case cases[] = {
      {"struct S<'a: 'b + 'c, 'b, 'c>(&'a u8);", "struct S (& 'a u8)"},
      {"struct S<T: ?Sized + Into<u8> = u8, U = Vec<T>,>(T, U);", "struct S (T; U)"},
      {"struct S<T: Into<u8>=u8>(T);", "struct S (T)"},
      {"struct S<T: A<B<u8>>=X>(T);", "struct S (T)"},
      {"struct S<const N: usize = 3, const M: usize = { 1 + 2 }, const K: i8 = -1>;",
       "struct S;"},
      {"struct S<#[cfg(x)] T, #[a] 'a, #[b] const N: usize>(T);", "struct S (T)"},
      {"struct S<T: ~const Tr + for<'a> Fn(&'a u8) + (Copy) + 'static>(T);",
       "struct S (T)"},
      {"struct S<T>(T) where T: for<'a> Tr<'a>, for<'b> &'b T: Copy, 'a: 'b, T:,;",
       "struct S (T)"},
      {"enum E<T> where <T as X>::Y: Copy, Vec<T>: Clone + Send { A(T) }",
       "enum E { A (T) }"},
      {"struct S<T: Iterator<Item: Copy>, F: FnOnce() -> u8>(T, F);", "struct S (T; F)"},
      {"struct S<T: use<'a, T> + Copy>(T);", "struct S (T)"},
  };
  expect_summaries(cases);
}

// The recorded generics as one line: `<kind name: bounds = default; ...>
// where predicates`, each part as its tokens.
std::string generics_summary(std::string_view source) {
  // Has to outlive `parsed`: the bounds, defaults and predicates printed below are ranges of
  // tokens.
  const parse_testing::Input input(source);
  auto parsed = parse_definition(input.tokens());
  if (holds_alternative<ParseError>(parsed)) return "error";
  const Generics& generics = get<Definition>(parsed).generics;
  using parse_testing::print;
  std::string out = "<";
  for (const GenericParam& param : generics.params) {
    out += param.kind == GenericKind::Lifetime ? "lifetime "
           : param.kind == GenericKind::Const  ? "const "
                                               : "type ";
    out += print(param.name);
    // For a const parameter this range holds its type, so `const N: usize` is printed by the same
    // branch as the bounds of a type. A colon with nothing after it leaves the range empty: `U:`
    // prints as `type U`.
    if (!param.bounds.empty()) out += ": " + print(param.bounds);
    if (!param.default_value.empty()) out += " = " + print(param.default_value);
    // Written after the last parameter as well, hence the `; >` at the end of each list that is
    // not empty.
    out += "; ";
  }
  out += ">";
  // The predicates are one range, not a list, with their commas inside. A trailing comma is kept,
  // as in `Tr < 'b >,`, and code that adds a predicate has to allow for it.
  if (!generics.where_predicates.empty())
    out += " where " + print(generics.where_predicates);
  return out;
}

// The ranges leave out what surrounds a part: attributes before a parameter, the `:` and `=`
// around bounds and default, and the body after a where clause. A where clause without parameters
// is recorded too: `struct S where u8: Copy` gives `<> where u8 : Copy`.
TEST(ParseDefinition, GenericsAreRecordedAsTokenRanges) {
  const Case cases[] = {
      {"struct S;", "<>"},
      {"struct S<'a: 'b + 'c, 'b, T: ?Sized + Into<u8> = u8, const N: usize = { 1 + 2 "
       "}>;",
       "<lifetime 'a: 'b + 'c; lifetime 'b; type T: ? Sized + Into < u8 > = u8; "
       "const N: usize = { 1 + 2 }; >"},
      {"struct S<#[cfg(x)] T: A<B<u8>>=X, U:>(T, U);",
       "<type T: A < B < u8 >> = X; type U; >"},
      {"struct S<T>(T) where T: Copy, for<'b> &'b T: Tr<'b>,;",
       "<type T; > where T : Copy , for < 'b > & 'b T : Tr < 'b >,"},
      {"enum E<T> where T: Fn(u8,) { A(T) }", "<type T; > where T : Fn ( u8 , )"},
      {"struct S where u8: Copy { a: u8 }", "<> where u8 : Copy"},
      // A union's are not read.
      {"union U<T: Copy> where T: Clone { a: T }", "<>"},
  };
  expect_summaries(cases, generics_summary);
}

// Discriminant values are not in the summary; what matters is the comma that ends each one.
// Stopping at the first comma of `A = f::<A, B>(), B` would leave `B>()` to be read as the next
// variant.
TEST(ParseDefinition, Discriminants) {
  // Whether `<` opens generics depends on what stands before it. After `::`, after the path of an
  // `as` cast and at the start of an expression it does; after a plain operand, as in `a < b, c`,
  // it compares, and the comma ends the discriminant. In `1 as u8 > 0` no `<` is open, so the `>`
  // is a comparison. The comma between the bars of `|a, b|` belongs to the closure.
  const Case cases[] = {
      {"enum E { A = 1 << 0, B = 1 << 10, C = !0 }", "enum E { A | B | C }"},
      {"enum E { A = -1, B = 2 + 3 * 4, C = (1, 2).0 }", "enum E { A | B | C }"},
      {"enum E { A = 1 as isize, B = u8::MAX as i32 - 1 }", "enum E { A | B }"},
      {"enum E { A = { let x = 1; x }, B = if a < b { 1 } else { 2 } }",
       "enum E { A | B }"},
      // The turbofish's comma belongs to the discriminant.
      {"enum E { A = f::<A, B>(), B }", "enum E { A | B }"},
      {"enum E { A = x.f::<A, B>(1, 2), B }", "enum E { A | B }"},
      {"enum E { A = <T as Tr<A, B>>::N, B }", "enum E { A | B }"},
      {"enum E { A = x as Foo<A, B>, B }", "enum E { A | B }"},
      // A pointer or reference before the cast's path: its `<` opens generics.
      {"enum E { A = 0 as *const Pair<u8, u8> as isize, B }", "enum E { A | B }"},
      {"enum E { A = x as *mut Foo<A, B>, B = y as &'a mut Foo<A, B> }",
       "enum E { A | B }"},
      {"enum E { A = 1 as u8 > 0, B }", "enum E { A | B }"},
      // Without `::` the `<` is a comparison: `a < b`, then the variant `c`.
      {"enum E { A = a < b, c }", "enum E { A | c }"},
      {"enum E { A = a > b, c }", "enum E { A | c }"},
      {"enum E { A = a << b >> c, D }", "enum E { A | D }"},
      {"enum E { A = m!(a, b), B = 'a: { break 'a 1 }, C = 'x' as isize }",
       "enum E { A | B | C }"},
      {"enum E { A = |a, b| a + b, B = || 1, C = move |x: Vec<u8>| 0 }",
       "enum E { A | B | C }"},
      {"enum E { A(u8) = 1, B { x: u8 } = 2 }", "enum E { A (u8) | B { x: u8 } }"},
  };
  expect_summaries(cases);
}

// The runtime path of `#[quillon(crate = "...")]`, printed, after checking
// that each of its tokens carries the string's span and that each
// identifier's text lies inside the string: the output copies them.
std::string runtime_path_of(std::string_view source) {
  // Has to live until the end: the identifiers of the path point into the text of the string in
  // this input.
  const parse_testing::Input input(source);
  auto parsed = parse_definition(input.tokens());
  if (auto* error = get_if<ParseError>(&parsed)) {
    return "error: " + std::string(error->message.view());
  }
  const Vector<Token>& path = get<Definition>(parsed).runtime_path;
  // Covers both no attribute and an empty `#[quillon()]`, and has to come before `path[0]` is
  // read.
  if (path.empty()) return "";
  const Token* string = nullptr;
  // The string is found again by its span. It stands inside the attribute's brackets and
  // parentheses, so this flat loop relies on the input listing the contents of groups as well.
  for (const Token& token : input.tokens()) {
    if (token.is_literal() && token.span() == path[0].span()) string = &token;
  }
  if (string == nullptr) return "not the span of a literal";
  const std::string_view text(string->text().data(), string->text().size());
  for (const Token& token : path) {
    if (token.span() != string->span()) return "a token without the string's span";
    const std::string_view spelled(token.text().data(), token.text().size());
    // Compares addresses, not spelling: an identifier with the right letters in another buffer is
    // refused. Punctuation such as `::` is checked for its span alone.
    if (token.is_ident() &&
        (spelled.data() < text.data() ||
         spelled.data() + spelled.size() > text.data() + text.size())) {
      return "an identifier outside the string";
    }
  }
  return parse_testing::print(std::span<const Token>(path.data(), path.size()));
}

// Spaces and tabs around the segments vanish, and plain and raw strings are both read: `" ::a ::
// b\t::c "` gives `:: a :: b :: c`. The failure texts of `runtime_path_of` are sentences, so they
// cannot match an expected path.
TEST(ParseDefinition, RuntimePathIsSpelledFromTheStringOfItsAttribute) {
  // The attribute's path must be exactly `quillon`. `#[quillon::other(crate = 3)]` is passed over,
  // although `#[quillon(crate = 3)]` is an error.
  const Case cases[] = {
      {"enum E { A }", ""},
      {"#[quillon(crate = \"q\")] enum E { A }", "q"},
      {"#[quillon(crate = \"::q\")] struct S;", ":: q"},
      {"#[quillon(crate = \"my_lib::quillon\")] struct S(u8);", "my_lib :: quillon"},
      {"#[quillon(crate = \" ::a :: b\t::c \")] struct S;", ":: a :: b :: c"},
      {"#[quillon(crate = r\"a::r#b\")] struct S;", "a :: r#b"},
      {"#[quillon(crate = r##\"a::b\"##)] struct S;", "a :: b"},
      {"#[quillon(crate = \"r#fn::r#type::_x9\")] struct S;", "r#fn :: r#type :: _x9"},
      // Keywords from 2024 on only are left to the compiler, which knows the
      // edition.
      {"#[quillon(crate = \"gen::q\")] struct S;", "gen :: q"},
      // The relative forms of a `use` path.
      {"#[quillon(crate = \"crate\")] struct S;", "crate"},
      {"#[quillon(crate = \"crate::rt\")] struct S;", "crate :: rt"},
      {"#[quillon(crate = \"self::rt\")] struct S;", "self :: rt"},
      {"#[quillon(crate = \"super::super::rt\")] struct S;", "super :: super :: rt"},
      {"#[quillon(crate = \"self::super::rt\")] struct S;", "self :: super :: rt"},
      // An empty list says nothing; a trailing comma is a list's.
      {"#[quillon()] struct S;", ""},
      {"#[quillon()] #[quillon(crate = \"q\",)] struct S;", "q"},
      {"#[repr(u8)] #[quillon(crate = \"q\")] #[doc = \"d\"] enum E { A }", "q"},
      // Arrived through macro fragments: `#[$m:meta]`, `$l:literal`.
      {"#[$(quillon(crate = \"q\"))] struct S;", "q"},
      {"#[quillon(crate = $(\"q\"))] struct S;", "q"},
      // Another attribute, not the derive's.
      {"#[quillon::other(crate = 3)] struct S;", ""},
  };
  expect_summaries(cases, runtime_path_of);
}

}  // namespace
}  // namespace quillon
