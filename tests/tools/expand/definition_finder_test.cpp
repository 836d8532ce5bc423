/*
 * Checks which struct, enum and union definitions are found in a source and what the derive would
 * be given for each. The helper runs the whole chain, from lexing through the search to the cfg
 * decisions and the removal of attributes, and writes one line per definition in the order found.
 * Each test compares that text whole, so a missed or extra definition fails it as well.
 */
#include "definition_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "derive_input.h"
#include "raw_printer.h"
#include "rust_lexer.h"

namespace quillon::expand {
namespace {

// One line per definition: keyword, path, scope, whether it is derived, and
// the derive's input as the compiler prints it; cfg predicates see `unix`
// set and `feature` declared.
std::string find(std::string_view source) {
  auto lexed_or_error = lexer::lex(source);
  const lexer::Lexed& lexed = std::get<lexer::Lexed>(lexed_or_error);
  // `unix` is the one predicate the lambda reports. `feature` is declared without a value, so
  // `feature = "x"` is false, while `docsrs` is neither set nor declared and cannot be decided.
  const Configuration configuration(BuildSettings{{}, {"feature"}, false, true}, [] {
    return std::optional<std::vector<CfgEntry>>({{"unix", std::nullopt}});
  });
  const FoundDefinitions definitions = find_definitions(lexed.tokens);
  EnclosingItems around(lexed.tokens, definitions, configuration);
  std::string out;
  for (const FoundDefinition& found : definitions.definitions) {
    out += std::string(found.keyword) + " " + found.path;
    if (!found.scope.empty()) out += " in " + found.scope;
    auto input_or_problem =
        derive_input(lexed.tokens, found, configuration, around, true);
    if (auto* problem = std::get_if<CfgProblem>(&input_or_problem)) {
      out += ": " + problem->message + "\n";
      continue;
    }
    const DeriveInput& input = std::get<DeriveInput>(input_or_problem);
    if (!input.exists) {
      out += " removed\n";
      continue;
    }
    out += input.derive ? " derived: " : ": ";
    out += print_raw(input.tokens) + "\n";
  }
  return out;
}

TEST(DefinitionFinder, StripsOnlyTheDeriveThatNamesEnum) {
  // `Debug` goes along with `quillon::Enum` because the whole attribute is dropped, while the
  // later `derive(Clone)` stays. The doc comment comes out as a `doc` attribute.
  EXPECT_EQ(
      find("/// Doc\n#[repr(u8)]\n#[derive(Debug, quillon::Enum)]\n#[derive(Clone)]\n"
           "pub enum E { A }"),
      "enum E derived: #[doc = \" Doc\"] #[repr(u8)] #[derive(Clone)] pub enum E { A "
      "}\n");
  EXPECT_EQ(find("#[derive(Enum)] pub(crate) struct S;"),
            "struct S derived: pub(crate) struct S;\n");
  EXPECT_EQ(find("#[derive(::quillon::Enum)] union U { a: u8 }"),
            "union U derived: union U { a : u8 }\n");
  // As the compiler does: the derive attributes before the one it runs go,
  // and so do the definition's own `cfg`s that hold.
  EXPECT_EQ(find("#[derive(Copy)] #[cfg(unix)] #[cfg_attr(unix, derive(Enum), repr(u8))] "
                 "#[derive(Clone)] struct S;"),
            "struct S derived: #[repr(u8)] #[derive(Clone)] struct S;\n");
}

TEST(DefinitionFinder, AppliesCfgToTheDefinitionAndTheItemsAroundIt) {
  // InWindows falls with its module's outer attribute, InNotUnix with an inner one, and Gone with
  // a `cfg` that `cfg_attr` brings in. The `a < b {` in the body must not hide the structs after
  // it.
  EXPECT_EQ(find("#[cfg(windows)] mod w { #[derive(Enum)] struct InWindows; }\n"
                 "mod u { #![cfg(not(unix))] #[derive(Enum)] struct InNotUnix; }\n"
                 "#[cfg(unix)] fn f() {\n"
                 "  let x = if a < b { 1 } else { 2 };\n"
                 "  #[cfg_attr(unix, cfg(windows))] struct Gone;\n"
                 "  #[derive(Enum)] struct Kept;\n"
                 "}\n"
                 "#[cfg(feature = \"x\")] struct Feature;\n"
                 "#[cfg(test)] impl X { fn g() { struct InTest; } }"),
            "struct w::InWindows removed\n"
            "struct u::InNotUnix removed\n"
            "struct Gone in fn f removed\n"
            "struct Kept in fn f derived: struct Kept;\n"
            "struct Feature removed\n"
            "struct InTest in fn g removed\n");
  EXPECT_EQ(find("#[cfg(docsrs)] mod d { struct S; }"),
            "struct d::S: cannot decide `cfg(docsrs)`: nothing sets `docsrs`; pass --cfg "
            "'docsrs' if the build sets it, or --check-cfg 'cfg(docsrs)' if it leaves it "
            "unset\n");
}

TEST(DefinitionFinder, DeepNestingIsIterative) {
  // Deep enough that one recursive call per level would likely exhaust the stack; each level also
  // has its own `cfg` to decide.
  constexpr std::size_t depth = 100000;
  std::string source;
  for (std::size_t i = 0; i < depth; ++i) source += "#[cfg(unix)] (";
  source += "#[derive(Enum)] struct S;" + std::string(depth, ')');
  EXPECT_EQ(find(source), "struct S derived: struct S;\n");
}

TEST(DefinitionFinder, RemovesTheVariantsAndFieldsThatCfgRemoves) {
  // D's `<` is a comparison, so the comma after `2` ends the variant and F survives; the commas in
  // `HashMap<u8, u16>` and `f::<u8, u16>()` end nothing. A removed entry takes its own comma
  // along, so the one left in A is that of the field that stays.
  EXPECT_EQ(
      find("#[derive(Enum)] enum E {\n"
           "  #[cfg(unix)] A(#[cfg(windows)] u8, HashMap<u8, u16>, #[cfg(windows)] "
           "bool),\n"
           "  #[cfg(windows)] B { x: u8 },\n"
           "  C = f::<u8, u16>(),\n"
           "  #[cfg(windows)] D = 1 < 2,\n"
           "  F { #[cfg(windows)] x: u8, y: Vec<(u8, u16)> },\n"
           "}"),
      "enum E derived: enum E { #[cfg(unix)] A(HashMap < u8, u16 >,), C = f ::< u8, "
      "u16 > (), F { y : Vec < (u8, u16) > }, }\n");
  // The parentheses of `Fn(u8)` are no field list, and the `>` of `->` does not close the
  // generics.
  EXPECT_EQ(find("#[derive(Enum)] struct T<A: Fn(u8) -> u8>(#[cfg(windows)] A, u8) "
                 "where A: Copy;"),
            "struct T derived: struct T < A : Fn(u8) -> u8 > (u8) where A : Copy;\n");
  EXPECT_EQ(
      find("#[derive(Enum)] struct W<A> where A: Fn(u8) { #[cfg(windows)] a: A, b: u8 }"),
      "struct W derived: struct W < A > where A : Fn(u8) { b : u8 }\n");
}

TEST(DefinitionFinder, RecognisesOnlyPathsEndingInEnum) {
  // `Enum::Other` names Enum, but not last. D's `cfg_attr` does not hold, so the attribute
  // vanishes and D counts as not derived.
  EXPECT_EQ(
      find("#[derive(EnumLike)] struct A; #[derive(Enum::Other)] struct B;"
           "#[derive(Debug)] struct C; #[cfg_attr(windows, derive(Enum))] struct D;"),
      "struct A: #[derive(EnumLike)] struct A;\n"
      "struct B: #[derive(Enum :: Other)] struct B;\n"
      "struct C: #[derive(Debug)] struct C;\n"
      "struct D: struct D;\n");
}

TEST(DefinitionFinder, SearchesModulesAndBodiesButNotMacros) {
  // The `impl` adds nothing to the scope, so Inner is in `f::g`.
  EXPECT_EQ(find("mod a { pub mod b { #[derive(Enum)] struct S; } }\n"
                 "fn f() { impl X { fn g() { #[derive(Enum)] enum Inner { A } } } }\n"
                 "macro_rules! m { () => { #[derive(Enum)] struct InMacro; } }\n"
                 "quote! { #[derive(Enum)] struct Quoted; }\n"
                 "#[doc = \"struct NotOne;\"] const X: u8 = 0;"),
            "struct a::b::S derived: struct S;\n"
            "enum Inner in fn f::g derived: enum Inner { A }\n");
  // The path holds just the modules between the definition and the innermost item whose body holds
  // it; the rest goes into the scope. So T is `m::T` in `a::f`, but for U the `m` is part of
  // `a::f::m::g::S`.
  EXPECT_EQ(
      find("mod a { fn f() { mod m { struct T; fn g() { static S: () = { struct U; }; "
           "} } } }"),
      "struct m::T in fn a::f: struct T;\n"
      "struct U in static a::f::m::g::S: struct U;\n");
}

// A definition begins at its visibility, also as the file's first tokens.
TEST(DefinitionFinder, BeginsAtTheVisibility) {
  EXPECT_EQ(find("pub struct S(bool);"), "struct S: pub struct S(bool);\n");
  EXPECT_EQ(find("pub(crate) enum E { A }"), "enum E: pub(crate) enum E { A }\n");
  EXPECT_EQ(
      find("struct A; pub struct B; pub(super) struct C;"),
      "struct A: struct A;\nstruct B: pub struct B;\nstruct C: pub(super) struct C;\n");
}

TEST(DefinitionFinder, EndsAtTheBodyOrSemicolon) {
  // The braces of the default `{ 1 }` are not the body, and a tuple struct runs on past its fields
  // and `where` clause to the semicolon.
  EXPECT_EQ(find("struct T<const N: usize = { 1 }>(u8) where u8: Copy; fn after() {}"),
            "struct T: struct T < const N : usize = { 1 } > (u8) where u8 : Copy;\n");
  EXPECT_EQ(find("enum E<F: Fn() -> u8> where F: Copy { A } struct Next;"),
            "enum E: enum E < F : Fn() -> u8 > where F : Copy { A }\n"
            "struct Next: struct Next;\n");
  // `union` is also an ordinary identifier: here a function and its parameter bear the name, and
  // neither starts a definition.
  EXPECT_EQ(find("fn union(union: u8) {} union Real { a: u8 }"),
            "union Real: union Real { a : u8 }\n");
  EXPECT_EQ(
      find("union union<'union> { union: &'union union<'union>, }"),
      "union union: union union < 'union > { union : & 'union union < 'union >, }\n");
}

}  // namespace
}  // namespace quillon::expand
