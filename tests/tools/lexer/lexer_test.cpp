/*
 * Feeds source text to lex() and compares the outcome with a one-line rendering in which token
 * kind, joint spacing and group nesting can all be read. The table cases go through lex_to_string,
 * which turns a token list or a LexError into text, so one parameterised test covers successes and
 * failures alike. The standalone tests at the end call lex() directly to check content sizes,
 * source locations, line-ending changes and very deep nesting. The last one lexes a corpus file
 * from disk and is skipped when that file cannot be opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <variant>

#include "rust_lexer.h"

namespace quillon::lexer {
namespace {

// One word per token: `a` for an identifier, `lit:1u8` for a literal, `+` or
// `+~` (joint) for punctuation, a group as its delimiters around its content.
std::string describe(std::span<const Token> tokens) {
  std::string out;
  // The step is at the bottom of the loop: tree_size() jumps over a group together with its
  // content, which the recursive call has already printed.
  for (std::size_t i = 0; i < tokens.size();) {
    const Token& token = tokens[i];
    if (!out.empty()) out += ' ';
    switch (token.kind()) {
      case TokenKind::Ident:
        out += token.text();
        break;
      case TokenKind::Literal:
        out += "lit:" + std::string(token.text());
        break;
      case TokenKind::Punct:
        out += token.punct_char();
        if (token.spacing() == Spacing::Joint) out += '~';
        break;
      // Groups are stored flat: the group token comes first, its content follows directly, and no
      // token stands for the closing delimiter. The closing character is therefore printed from
      // the table.
      case TokenKind::Group: {
        const char* pairs[] = {"()", "{}", "[]", "<>"};
        // The enum's numeric value indexes the table, so the pairs must stay in the order of the
        // Delimiter enumerators.
        const char* pair = pairs[static_cast<int>(token.delimiter())];
        out += pair[0];
        const std::string inner = describe(tokens.subspan(i + 1, token.content_size()));
        // Empty content adds no extra space, so `foo()` prints as `foo ( )` with a single space
        // between the delimiters.
        if (!inner.empty()) out += ' ' + inner;
        out += ' ';
        out += pair[1];
        break;
      }
    }
    i += token.tree_size();
  }
  return out;
}

// Lexes a copy of `source` in a heap block of exactly its size: a read past
// its end is then one the address sanitizer reports, where a string literal
// would have a readable terminator.
std::string lex_to_string(std::string_view source) {
  // The block lives until the function returns, so the tokens can still be described even if their
  // text refers to the source. An empty source gets a zero-length block, whose pointer is not null
  // but may not be read.
  const auto block = std::make_unique<char[]>(source.size());
  std::copy(source.begin(), source.end(), block.get());
  auto result = lex(std::string_view(block.get(), source.size()));
  // An error replaces the whole rendering: no tokens are shown beside it, and line and column are
  // part of the expected text.
  if (auto* error = std::get_if<LexError>(&result)) {
    return "error " + std::to_string(error->location.line) + ":" +
           std::to_string(error->location.column) + " " + error->message;
  }
  return describe(std::get<Lexed>(result).tokens);
}

// Both views are built from string literals, which live as long as the program, so the stored
// parameters cannot dangle. Their length is found by searching for the terminator, so a source
// with an embedded NUL would be cut short there.
struct Case {
  std::string_view source;
  std::string_view expected;
};

class LexesTo : public testing::TestWithParam<Case> {};

TEST_P(LexesTo, Tokens) {
  EXPECT_EQ(lex_to_string(GetParam().source), GetParam().expected)
      << "source: " << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    Basics, LexesTo,
    testing::Values(Case{"", ""}, Case{"  \n\t ", ""},
                    Case{"pub struct S;", "pub struct S ;"}, Case{"a::b", "a :~ : b"},
                    Case{"a :: b", "a :~ : b"}, Case{": :", ": :"},
                    Case{"x => y", "x =~ > y"}, Case{"a+=-b", "a +~ =~ - b"},
                    Case{"f(a,b)", "f ( a , b )"}, Case{"[{()}]", "[ { ( ) } ]"},
                    Case{"#[repr(u8)]", "# [ repr ( u8 ) ]"},
                    Case{"#![no_std]", "#~ ! [ no_std ]"}, Case{"+/* c */+", "+ +"},
                    Case{"+// c\n+", "+ +"}, Case{"+/x", "+~ / x"},
                    Case{"a$b@c~d?", "a $ b @ c ~ d ?"}));

INSTANTIATE_TEST_SUITE_P(
    Comments, LexesTo,
    testing::Values(Case{"// plain\na", "a"}, Case{"//// four slashes\na", "a"},
                    Case{"/* a /* nested */ still */ b", "b"}, Case{"/**/ a", "a"},
                    Case{"/***/ a", "a"}, Case{"/*** x */ a", "a"},
                    Case{"/// Doc\nstruct", "# [ doc = lit:\" Doc\" ] struct"},
                    Case{"///\nx", "# [ doc = lit:\"\" ] x"},
                    Case{"//! Inner", "# ! [ doc = lit:\" Inner\" ]"},
                    Case{"/** Block */", "# [ doc = lit:\" Block \" ]"},
                    Case{"/*! In */", "# ! [ doc = lit:\" In \" ]"},
                    Case{"/*!*/", "# ! [ doc = lit:\"\" ]"},
                    Case{"/** a /* b */ c */", "# [ doc = lit:\" a /* b */ c \" ]"},
                    Case{"/// it's \"q\" \\ \t",
                         "# [ doc = lit:\" it\\'s \\\"q\\\" \\\\ \\t\" ]"},
                    Case{"/** one\n two */", "# [ doc = lit:\" one\\n two \" ]"},
                    Case{"/// crlf\r\nx", "# [ doc = lit:\" crlf\" ] x"},
                    Case{"/** crlf\r\n*/", "# [ doc = lit:\" crlf\\n\" ]"},
                    // A CR before no LF, last in the text too, is an error.
                    Case{"/// a\rb", "error 1:6 bare CR not allowed in doc-comment"},
                    Case{"/// a\r", "error 1:6 bare CR not allowed in doc-comment"},
                    Case{"/// a\r\r\n", "error 1:6 bare CR not allowed in doc-comment"},
                    Case{"/** a\r*/", "error 1:6 bare CR not allowed in doc-comment"},
                    Case{"/*! a\r\r\n*/", "error 1:6 bare CR not allowed in doc-comment"},
                    Case{"/// é → ü\u00a0\u200b\u0301",
                         "# [ doc = lit:\" é → ü\\u{a0}\\u{200b}\\u{301}\" ]"},
                    Case{"/// \x01\x7f", "# [ doc = lit:\" \\u{1}\\u{7f}\" ]"},
                    Case{"=/// d\n", "= # [ doc = lit:\" d\" ]"}));

// A literal keeps its source spelling: prefix, quotes, hashes, suffix and undecoded escapes all
// stay in the token text. In a raw string a backslash escapes nothing, so `r"raw\"` ends at its
// second quote, and `r###"x"## y"###` runs on past the `"##` because three hashes are needed to
// close it.
INSTANTIATE_TEST_SUITE_P(
    Literals, LexesTo,
    testing::Values(
        Case{"\"str\"", "lit:\"str\""}, Case{"\"a\\\"b\"", "lit:\"a\\\"b\""},
        Case{"\"multi\nline\"", "lit:\"multi\nline\""},
        Case{"\"cont\\\n   x\"", "lit:\"cont\\\n   x\""},
        Case{"r\"raw\\\"", "lit:r\"raw\\\""}, Case{"r#\"a \" b\"#", "lit:r#\"a \" b\"#"},
        Case{"r###\"x\"## y\"###", "lit:r###\"x\"## y\"###"},
        Case{"b\"bytes\\xff\"", "lit:b\"bytes\\xff\""},
        Case{"br#\"raw\"#", "lit:br#\"raw\"#"}, Case{"c\"cstr\"", "lit:c\"cstr\""},
        Case{"cr\"raw c\"", "lit:cr\"raw c\""},
        Case{"b'a' b'\\n' b'\\x7f'", "lit:b'a' lit:b'\\n' lit:b'\\x7f'"},
        Case{"'a' '\\'' '\\u{1F600}' 'é'", "lit:'a' lit:'\\'' lit:'\\u{1F600}' lit:'é'"},
        Case{"\"s\"suffix", "lit:\"s\"suffix"}, Case{"'\"'", "lit:'\"'"},
        Case{"\"'\"", "lit:\"'\""},
        // The highest hex escape a string or character may hold.
        Case{"\"\\x7f\" '\\x7F'", "lit:\"\\x7f\" lit:'\\x7F'"}));

// A lifetime is two tokens, a joint `'` and an identifier. What follows the name decides: `'a'`
// has a closing quote and is a character literal, while in `x<'a>'b` a `>` comes after the `a`, so
// the later quote starts a second lifetime.
INSTANTIATE_TEST_SUITE_P(Lifetimes, LexesTo,
                         testing::Values(Case{"'a", "'~ a"},
                                         Case{"&'static str", "& '~ static str"},
                                         Case{"<'a, 'b: 'a>", "< '~ a , '~ b : '~ a >"},
                                         Case{"'_", "'~ _"}, Case{"'a'", "lit:'a'"},
                                         Case{"'r#a", "'~ r#a"},
                                         Case{"'outer: loop", "'~ outer : loop"},
                                         Case{"x<'a>'b", "x < '~ a > '~ b"}));

// Whether a dot belongs to the number depends on what follows it. `1.` before a space or the end
// is one literal, but in `1..2`, `1.foo()` and `1._x` the dot is punctuation. `tup.0.1` therefore
// yields the single literal `0.1` after the first dot. In `0x1f32` the `f32` is read as hex
// digits, not as a suffix, and a minus sign is always its own token.
INSTANTIATE_TEST_SUITE_P(
    Numbers, LexesTo,
    testing::Values(Case{"0 1 42 1_000", "lit:0 lit:1 lit:42 lit:1_000"},
                    Case{"3usize 7u8 2i128", "lit:3usize lit:7u8 lit:2i128"},
                    Case{"0x1F 0o17 0b1010 0xdead_beef",
                         "lit:0x1F lit:0o17 lit:0b1010 lit:0xdead_beef"},
                    Case{"0x1f32", "lit:0x1f32"},
                    Case{"1.0 1.0f32 2.5e10 1e-3 1E+4f64",
                         "lit:1.0 lit:1.0f32 lit:2.5e10 lit:1e-3 lit:1E+4f64"},
                    Case{"1. ", "lit:1."}, Case{"1.", "lit:1."},
                    Case{"1..2", "lit:1 .~ . lit:2"},
                    Case{"1..=2", "lit:1 .~ .~ = lit:2"},
                    Case{"1.foo()", "lit:1 . foo ( )"}, Case{"1._x", "lit:1 . _x"},
                    Case{"tup.0.1", "tup . lit:0.1"}, Case{"t.0", "t . lit:0"},
                    Case{"0u8..", "lit:0u8 .~ ."}, Case{"-1", "- lit:1"}));

// The `r#` of a raw identifier stays in the token text and must touch the name: `r #x` is three
// tokens. `b`, `c`, `br` and `cr` are ordinary identifiers when no quote follows them.
INSTANTIATE_TEST_SUITE_P(Identifiers, LexesTo,
                         testing::Values(Case{"r#type r#fn", "r#type r#fn"},
                                         Case{"_ _x x_1", "_ _x x_1"},
                                         Case{"ñandú Größe 名前", "ñandú Größe 名前"},
                                         Case{"r #x", "r # x"}, Case{"b c", "b c"},
                                         Case{"br cr", "br cr"},
                                         Case{"self Self crate", "self Self crate"}));

// A leading `#!` line is dropped unless the next token, past spaces, newlines and comments, is
// `[`, which makes it an inner attribute. It counts only at the start of the text, where a byte
// order mark is removed first. The last source is split into two string literals because the `f`
// of `fn` would otherwise be read as a further digit of `\xBF`.
INSTANTIATE_TEST_SUITE_P(Shebang, LexesTo,
                         testing::Values(Case{"#!/usr/bin/env run\nfn", "fn"},
                                         Case{"#![allow(x)]", "#~ ! [ allow ( x ) ]"},
                                         Case{"#! /* c */ [attr]", "#~ ! [ attr ]"},
                                         Case{"#!\n[x]", "#~ ! [ x ]"},
                                         Case{"x\n#!/bin/sh", "x #~ !~ / bin / sh"},
                                         Case{"\xEF\xBB\xBF#!/bin/sh\nx", "x"},
                                         Case{"\xEF\xBB\xBF"
                                              "fn",
                                              "fn"}));

// Columns count characters, not bytes: in `é "open` the quote is at column 3 although `é` takes
// two bytes. An unclosed opener is reported where it opens, a wrong closer where it stands, and
// malformed UTF-8 at the first byte of its sequence. Cases without an error mark the valid side of
// a boundary, such as `'a`, which is a lifetime, or the well-formed sequences inside a comment,
// which leave no tokens.
INSTANTIATE_TEST_SUITE_P(
    Errors, LexesTo,
    testing::Values(
        Case{"(", "error 1:1 unclosed delimiter `(`"},
        Case{"a\n  { (  }",
             "error 2:8 mismatched closing delimiter: `}` (the `(` opened at 2:5 is "
             "still open)"},
        Case{"x )", "error 1:3 unexpected closing delimiter: `)`"},
        Case{"a \"open", "error 1:3 unterminated double quote string"},
        Case{"é \"open", "error 1:3 unterminated double quote string"},
        Case{"b\"x", "error 1:2 unterminated double quote byte string"},
        Case{"r#\"x\"", "error 1:2 unterminated raw string"},
        Case{"r#x\"", "error 1:4 unterminated double quote string"},
        Case{"r##x",
             "error 1:4 found invalid character; only `#` is allowed in raw string "
             "delimitation"},
        Case{"/* open /* */", "error 1:1 unterminated block comment"},
        Case{"/** open", "error 1:1 unterminated block doc-comment"},
        Case{"'ab'", "error 1:1 character literal may only contain one codepoint"},
        // An escape after a multi-byte character ends where the escape ends.
        Case{"'€\\n'", "error 1:1 character literal may only contain one codepoint"},
        Case{"''", "error 1:1 empty character literal"}, Case{"'a", "'~ a"},
        Case{"'\\q'", "error 1:2 unknown character escape: `q`"},
        Case{"\"\\x80\"", "error 1:2 out of range hex escape"},
        Case{"b\"é\"", "error 1:3 non-ASCII character in byte string literal"},
        Case{"b\"\\u{41}\"", "error 1:3 unicode escape in byte string"},
        Case{"'\\u{d800}'", "error 1:2 invalid unicode character escape"},
        Case{"'1a", "error 1:1 lifetimes cannot start with a number"},
        Case{"0x", "error 1:1 no valid digits found for number"},
        Case{"1e", "error 1:3 expected at least one digit in exponent"},
        // An exponent's digits are decimal, whatever letters follow.
        Case{"1ea", "error 1:3 expected at least one digit in exponent"},
        Case{"1.0eF", "error 1:5 expected at least one digit in exponent"},
        Case{"1e_a", "error 1:3 expected at least one digit in exponent"},
        Case{"0b102", "error 1:5 invalid digit for a base 2 literal"},
        Case{"0x1.5", "error 1:1 hexadecimal float literal is not supported"},
        Case{"foo\"x\"", "error 1:1 prefix `foo` is unknown"},
        Case{"r#self", "error 1:1 `self` cannot be a raw identifier"},
        Case{"a \\ b", "error 1:3 unknown start of token: \\"},
        Case{"a\n\xff", "error 2:1 stream did not contain valid UTF-8"},
        // A three-byte lead whose third byte is no continuation.
        Case{"/* \xE2\x82\x41 */", "error 1:4 stream did not contain valid UTF-8"},
        // Each bound of a lead byte's second byte, on both sides: the first
        // and last character of a range, then the sequence just past it.
        Case{"/* \xC2\x80 \xDF\xBF */", ""},
        Case{"/* \xC1\xBF */", "error 1:4 stream did not contain valid UTF-8"},
        Case{"/* \xE0\xA0\x80 \xED\x9F\xBF \xEE\x80\x80 */", ""},
        Case{"/* \xE0\x9F\xBF */", "error 1:4 stream did not contain valid UTF-8"},
        Case{"/* \xED\xA0\x80 */", "error 1:4 stream did not contain valid UTF-8"},
        Case{"/* \xF0\x90\x80\x80 \xF4\x8F\xBF\xBF */", ""},
        Case{"/* \xF0\x8F\xBF\xBF */", "error 1:4 stream did not contain valid UTF-8"},
        Case{"/* \xF4\x90\x80\x80 */", "error 1:4 stream did not contain valid UTF-8"},
        Case{"/* \xF5\x80\x80\x80 */", "error 1:4 stream did not contain valid UTF-8"},
        Case{"x\r y", "x y"}));

TEST(Lexer, GroupsRecordTheirContentSize) {
  auto result = lex("a (b [c] d) e");
  // If lexing failed, std::get throws and the test fails here instead of reading tokens that do
  // not exist.
  const Lexed& lexed = std::get<Lexed>(result);
  // The tokens are `a`, `(`, `b`, `[`, `c`, `d`, `e`. The outer group counts nested tokens too, so
  // its size is 4 (`b`, `[`, `c`, `d`) and `e` follows at index 1 + 1 + 4 = 6.
  ASSERT_EQ(lexed.tokens.size(), 7u);
  EXPECT_EQ(lexed.tokens[1].content_size(), 4u);
  EXPECT_EQ(lexed.tokens[3].content_size(), 1u);
  EXPECT_EQ(lexed.tokens[6].text(), "e");
}

TEST(Lexer, EveryTokenHasItsOwnLocation) {
  auto result = lex("enum E {\n  A, // x\n  'é\n}");
  const Lexed& lexed = std::get<Lexed>(result);
  // A token's span is an index into locations, which has one entry more than there are tokens. The
  // size is asserted first because the lookups below are not bounds-checked.
  ASSERT_EQ(lexed.locations.size(), lexed.tokens.size() + 1);
  const auto at = [&](std::size_t i) {
    const Location location = lexed.locations[lexed.tokens[i].span()];
    return std::to_string(location.line) + ":" + std::to_string(location.column);
  };
  EXPECT_EQ(at(0), "1:1");
  EXPECT_EQ(at(2), "1:8");
  EXPECT_EQ(at(3), "2:3");
  EXPECT_EQ(at(4), "2:4");
  // The lifetime's quote and name are located separately, at columns 3 and 4. The comment on the
  // line before adds no token and so does not shift the indexes.
  EXPECT_EQ(at(5), "3:3");
  EXPECT_EQ(at(6), "3:4");
  // call_site is a reserved span value, which no token read from source may carry.
  for (const Token& token : lexed.tokens) EXPECT_NE(token.span(), call_site);
}

TEST(Lexer, DocCommentTokensShareTheCommentsLocation) {
  auto result = lex("  /// d");
  const Lexed& lexed = std::get<Lexed>(result);
  // The five tokens are `#`, the bracket group, `doc`, `=` and the literal. None of them is
  // spelled out in the source, so all point at column 3, where the comment starts.
  ASSERT_EQ(lexed.tokens.size(), 5u);
  for (const Token& token : lexed.tokens) {
    EXPECT_EQ(lexed.locations[token.span()].column, 3u);
  }
}

// Each CRLF in a string becomes a plain LF, so the token text can be shorter than its source: six
// bytes become five here.
TEST(Lexer, CarriageReturnsLeaveMultilineLiterals) {
  auto result = lex("\"a\r\nb\"");
  EXPECT_EQ(std::get<Lexed>(result).tokens[0].text(), "\"a\nb\"");
}

// The lexer must keep its open groups in a container, as a call per level could exhaust the stack
// at this depth. The result is checked through sizes because describe recurses once per level.
TEST(Lexer, DeepNestingIsIterative) {
  constexpr std::size_t depth = 100000;
  const std::string source = std::string(depth, '(') + "x" + std::string(depth, ')');
  auto result = lex(source);
  const Lexed& lexed = std::get<Lexed>(result);
  ASSERT_EQ(lexed.tokens.size(), depth + 1);
  // The outermost group holds the other 99,999 groups and the `x`, which makes exactly depth
  // tokens. The innermost holds just the `x`.
  EXPECT_EQ(lexed.tokens[0].content_size(), depth);
  EXPECT_EQ(lexed.tokens[depth - 1].content_size(), 1u);

  auto unclosed = lex(std::string(depth, '['));
  ASSERT_TRUE(std::holds_alternative<LexError>(unclosed));
  // With several groups open at the end, the error names the one opened last, hence the last
  // column.
  EXPECT_EQ(std::get<LexError>(unclosed).location.column, depth);
}

TEST(Lexer, LexesTheRealWorldCorpus) {
  const std::filesystem::path corpus =
      std::filesystem::path(QUILLON_SOURCE_DIR) / "../shared/corpus/real-world.rs";
  // Binary mode keeps the file's bytes as they are, so carriage returns reach the lexer on
  // platforms that would translate them.
  std::ifstream file(corpus, std::ios::binary);
  if (!file) GTEST_SKIP() << "no corpus at " << corpus;
  const std::string source{std::istreambuf_iterator<char>(file), {}};
  auto result = lex(source);
  if (auto* error = std::get_if<LexError>(&result)) {
    // FAIL() returns from the test, so the std::get below runs only on a successful result.
    FAIL() << error->location.line << ":" << error->location.column << ": "
           << error->message;
  }
  // A lower bound is enough to catch a lexer that stops early without reporting an error, and it
  // survives small edits to the corpus.
  EXPECT_GT(std::get<Lexed>(result).tokens.size(), 10000u);
}

}  // namespace
}  // namespace quillon::lexer
