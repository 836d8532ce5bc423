#include "definition_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "raw_printer.h"
#include "rust_lexer.h"

namespace quillon::expand {
namespace {

// One line per definition: keyword, path, whether it is derived, and the
// derive's input as the compiler prints it.
std::string find(std::string_view source) {
  auto lexed_or_error = lexer::lex(source);
  const lexer::Lexed& lexed = get<lexer::Lexed>(lexed_or_error);
  std::string out;
  for (const FoundDefinition& found : find_definitions(lexed.tokens)) {
    out += std::string(found.keyword) + " " + found.path +
           (found.derive ? " derived: " : ": ");
    out += print_raw(found.derive_input(lexed.tokens)) + "\n";
  }
  return out;
}

TEST(DefinitionFinder, StripsOnlyTheDeriveThatNamesEnum) {
  EXPECT_EQ(
      find("/// Doc\n#[repr(u8)]\n#[derive(Debug, quillon::Enum)]\n#[derive(Clone)]\n"
           "pub enum E { A }"),
      "enum E derived: #[doc = \" Doc\"] #[repr(u8)] #[derive(Clone)] pub enum E { A "
      "}\n");
  EXPECT_EQ(find("#[derive(Enum)] pub(crate) struct S;"),
            "struct S derived: pub(crate) struct S;\n");
  EXPECT_EQ(find("#[derive(::quillon::Enum)] union U { a: u8 }"),
            "union U derived: union U { a : u8 }\n");
}

TEST(DefinitionFinder, RecognisesOnlyPathsEndingInEnum) {
  EXPECT_EQ(find("#[derive(EnumMap)] struct A; #[derive(Enum::Other)] struct B;"
                 "#[derive(Debug)] struct C; #[cfg_attr(x, derive(Enum))] struct D;"),
            "struct A: #[derive(EnumMap)] struct A;\n"
            "struct B: #[derive(Enum :: Other)] struct B;\n"
            "struct C: #[derive(Debug)] struct C;\n"
            "struct D: #[cfg_attr(x, derive(Enum))] struct D;\n");
}

TEST(DefinitionFinder, SearchesModulesAndBodiesButNotMacros) {
  EXPECT_EQ(find("mod a { pub mod b { #[derive(Enum)] struct S; } }\n"
                 "fn f() { impl X { fn g() { #[derive(Enum)] enum Inner { A } } } }\n"
                 "macro_rules! m { () => { #[derive(Enum)] struct InMacro; } }\n"
                 "quote! { #[derive(Enum)] struct Quoted; }\n"
                 "#[doc = \"struct NotOne;\"] const X: u8 = 0;"),
            "struct a::b::S derived: struct S;\n"
            "enum Inner derived: enum Inner { A }\n");
}

TEST(DefinitionFinder, EndsAtTheBodyOrSemicolon) {
  EXPECT_EQ(find("struct T<const N: usize = { 1 }>(u8) where u8: Copy; fn after() {}"),
            "struct T: struct T < const N : usize = { 1 } > (u8) where u8 : Copy;\n");
  EXPECT_EQ(find("enum E<F: Fn() -> u8> where F: Copy { A } struct Next;"),
            "enum E: enum E < F : Fn() -> u8 > where F : Copy { A }\n"
            "struct Next: struct Next;\n");
  EXPECT_EQ(find("fn union(union: u8) {} union Real { a: u8 }"),
            "union Real: union Real { a : u8 }\n");
  EXPECT_EQ(
      find("union union<'union> { union: &'union union<'union>, }"),
      "union union: union union < 'union > { union : & 'union union < 'union >, }\n");
}

}  // namespace
}  // namespace quillon::expand
