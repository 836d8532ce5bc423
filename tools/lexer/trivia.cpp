/*
 * Finds where the next token starts by stepping over whitespace and plain comments in a loop. At
 * each comment opener the style functions look at the following characters, and a doc comment ends
 * the loop with the offset still on its first slash. Block comments are measured by counting
 * nesting depth.
 */
#include "trivia.h"

#include "char_classes.h"
#include "utf8.h"

namespace quillon::lexer {
namespace {

// The zero byte past the end matches no comment character, so callers can look ahead without their
// own bounds checks.
char byte_at(std::string_view source, std::size_t at) {
  return at < source.size() ? source[at] : '\0';
}

bool starts_comment(std::string_view source, std::size_t at, char second) {
  return byte_at(source, at) == '/' && byte_at(source, at + 1) == second;
}

}  // namespace

DocStyle line_comment_style(std::string_view source, std::size_t at) {
  const char third = byte_at(source, at + 2);
  if (third == '!') return DocStyle::Inner;
  // Four or more slashes make a plain comment, so only exactly three count as outer doc.
  if (third == '/' && byte_at(source, at + 3) != '/') return DocStyle::Outer;
  return DocStyle::None;
}

DocStyle block_comment_style(std::string_view source, std::size_t at) {
  const char third = byte_at(source, at + 2);
  if (third == '!') return DocStyle::Inner;
  if (third == '*' && at + 3 < source.size() && source[at + 3] != '*' &&
      source[at + 3] != '/') {
    return DocStyle::Outer;
  }
  // `/**` at the very end is an unterminated doc comment.
  if (third == '*' && at + 3 == source.size()) return DocStyle::Outer;
  return DocStyle::None;
}

std::size_t block_comment_end(std::string_view source, std::size_t at) {
  std::size_t depth = 1;
  for (std::size_t i = at + 2; i + 1 < source.size();) {
    if (source[i] == '/' && source[i + 1] == '*') {
      ++depth;
      i += 2;
    } else if (source[i] == '*' && source[i + 1] == '/') {
      i += 2;
      if (--depth == 0) return i;
    } else {
      ++i;
    }
  }
  return std::string_view::npos;
}

TriviaEnd skip_trivia(std::string_view source, std::size_t at) {
  while (at < source.size()) {
    if (starts_comment(source, at, '/')) {
      if (line_comment_style(source, at) != DocStyle::None) break;
      const std::size_t newline = source.find('\n', at);
      // The newline itself is left for the whitespace branch below.
      at = newline == std::string_view::npos ? source.size() : newline;
      continue;
    }
    if (starts_comment(source, at, '*')) {
      if (block_comment_style(source, at) != DocStyle::None) break;
      const std::size_t end = block_comment_end(source, at);
      if (end == std::string_view::npos) return {source.size(), at};
      at = end;
      continue;
    }
    const DecodedChar c = decode_at(source, at);
    if (!is_whitespace(c.value)) break;
    at += c.size;
  }
  return {at, std::string_view::npos};
}

}  // namespace quillon::lexer
