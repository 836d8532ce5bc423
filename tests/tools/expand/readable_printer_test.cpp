/*
 * Checks the printer that lays tokens out for people, with line breaks and four-space indents.
 * `readable` lexes a line of source and prints its tokens, and the tests compare the complete
 * text, final newline included.
 */
#include "readable_printer.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "rust_lexer.h"

namespace quillon::expand {
namespace {

std::string readable(std::string_view source) {
  auto lexed = lexer::lex(source);
  return print_readable(get<lexer::Lexed>(lexed).tokens);
}

// Braces open an indented block and a `;` ends a line, but the `;` inside `[V; ...]` must not
// break it.
TEST(ReadablePrinter, LaysOutImplsByBraces) {
  EXPECT_EQ(readable("#[automatically_derived] impl<V> ::quillon::EnumArray<V> for Foo "
                     "{ type Array = [V; <A as ::quillon::Enum>::LENGTH]; }"),
            "#[automatically_derived]\n"
            "impl<V> ::quillon::EnumArray<V> for Foo {\n"
            "    type Array = [V; <A as ::quillon::Enum>::LENGTH];\n"
            "}\n");
}

// `else` stays on the line of the closing brace, as does the `=>` after a braced pattern. A comma
// ends a match arm, yet the one inside `(p0,)` does not.
TEST(ReadablePrinter, KeepsElseAndArmsReadable) {
  EXPECT_EQ(readable("fn f(self) -> usize { if value < 2usize { Self::A } else { "
                     "::quillon::out_of_bounds() } match self { Self::A(p0,) => 0usize, "
                     "Self::B { x } => -x, } }"),
            "fn f(self) -> usize {\n"
            "    if value < 2usize {\n"
            "        Self::A\n"
            "    } else {\n"
            "        ::quillon::out_of_bounds()\n"
            "    }\n"
            "    match self {\n"
            "        Self::A(p0,) => 0usize,\n"
            "        Self::B {\n"
            "            x\n"
            "        } => -x,\n"
            "    }\n"
            "}\n");
}

// A blank line separates items at the top level, and empty braces stay on one line as `{}`.
TEST(ReadablePrinter, SeparatesTopLevelItems) {
  EXPECT_EQ(readable("impl A for B {} impl C for D { const X: u8 = 1; }"),
            "impl A for B {}\n\nimpl C for D {\n    const X: u8 = 1;\n}\n");
  EXPECT_EQ(readable("compile_error! { \"x\" }"), "compile_error! {\n    \"x\"\n}\n");
}

// Parentheses cause no line breaks, so just the final newline is added.
TEST(ReadablePrinter, DeepNestingDoesNotRecurse) {
  constexpr std::size_t depth = 100000;
  const std::string source = std::string(depth, '(') + std::string(depth, ')');
  EXPECT_EQ(readable(source), source + "\n");
}

}  // namespace
}  // namespace quillon::expand
