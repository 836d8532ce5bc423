// Whitespace and the comments that are not doc comments: what the lexer skips.
#pragma once

#include <cstddef>
#include <string_view>

namespace quillon::lexer {

enum class DocStyle { None, Outer, Inner };

// The doc style of the line comment (`//`) or block comment (`/*`) at `at`.
DocStyle line_comment_style(std::string_view source, std::size_t at);
DocStyle block_comment_style(std::string_view source, std::size_t at);

// The offset just past the (nested) block comment at `at`, or npos when the
// source ends inside it.
std::size_t block_comment_end(std::string_view source, std::size_t at);

struct TriviaEnd {
  std::size_t offset;                // first byte of the next token, or the end
  std::size_t unterminated_comment;  // start of a block comment left open, or npos
};

// Skips from `at` up to the next token; doc comments are tokens.
TriviaEnd skip_trivia(std::string_view source, std::size_t at);

}  // namespace quillon::lexer
