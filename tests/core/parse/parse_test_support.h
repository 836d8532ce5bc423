// Test support for the definition parser: Rust source in, token trees and a
// one-line summary of the parsed model out.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "parse/definition.h"
#include "parse/parse_definition.h"
#include "rust_lexer.h"
#include "tokens/token.h"

namespace quillon::parse_testing {

// The token trees of a copy of `source`. `$( ... )` becomes an
// invisible group around its content, the way a macro fragment (`$t:ty`)
// arrives; `$()` is an empty one, as an empty `$v:vis` arrives.
class Input {
 public:
  explicit Input(std::string_view source);
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  std::span<const Token> tokens() const { return tokens_; }

 private:
  std::string source_;  // the tokens' texts point into it
  lexer::Lexed lexed_;
  std::vector<Token> tokens_;
};

// Token trees as compact text: one space between tokens except after joined
// punctuation, groups as their delimiters, invisible ones as `$( .. )`.
std::string print(std::span<const Token> tokens);

// The model as one line, types printed as above:
// `struct S { a: u8; b: Vec < u8 > }`, `struct S (u8)`, `struct S;`,
// `enum E { A | B (u8) | C { x: u8 } }`, `union U { a: u32 }`.
std::string summarize(const Definition& definition);

// The summary, or `error: <message>` when the parser rejects the input.
std::string parse_summary(std::string_view source);

// True when every type of `definition` is a range of whole trees of `input`.
bool types_are_input_ranges(const Definition& definition, std::span<const Token> input);

// A source and what a summary of it must read.
struct Case {
  std::string_view source;
  std::string_view expected;
};

// Expects `summary(source)` to read as expected for each case, naming the
// source of each that does not.
void expect_summaries(std::span<const Case> cases,
                      std::string (*summary)(std::string_view) = parse_summary);

// Expects the parser to reject each source with the expected message.
void expect_errors(std::span<const Case> cases);

}  // namespace quillon::parse_testing
