/*
 * Builds a flat token vector by appending to its end: fixed code is scanned into words,
 * punctuation and brackets, while the small methods push one token each. A group is an entry
 * pushed with size 0, whose real size is filled in on closing, and the scanner and the `group`
 * overloads share that one mechanism. Groups must close innermost first, because closing counts
 * everything appended since the entry as content. Tokens borrow their text, so it must outlive the
 * stream.
 */
#include "tokens/token_stream.h"

namespace quillon {

template Token& Vector<Token>::push_copy(const Token&);

namespace {

bool is_word_char(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
         (ch >= '0' && ch <= '9') || ch == '_';
}

bool is_space(char ch) { return ch == ' ' || ch == '\n' || ch == '\t'; }

bool is_two_char_operator(char first, char second) {
  return (first == ':' && second == ':') || (first == '-' && second == '>') ||
         (first == '=' && second == '>') || (first == '=' && second == '=');
}

// The delimiter of a bracket, and whether `ch` is one.
bool bracket_delimiter(char ch, Delimiter& delimiter) {
  switch (ch) {
    case '(':
    case ')':
      delimiter = Delimiter::Parenthesis;
      return true;
    case '[':
    case ']':
      delimiter = Delimiter::Bracket;
      return true;
    case '{':
    case '}':
      delimiter = Delimiter::Brace;
      return true;
    default:
      return false;
  }
}

}  // namespace

TokenStream& TokenStream::code(StringView text) {
  append_code(text.begin(), text.end());
  return *this;
}

TokenStream& TokenStream::code(const char* text) {
  // A null `end` never equals `at`, so the scan stops at the '\0' instead.
  append_code(text, nullptr);
  return *this;
}

void TokenStream::append_code(const char* at, const char* end) {
  // The groups the text has opened, innermost last.
  constexpr std::size_t max_depth = 8;
  std::size_t open[max_depth];
  std::size_t depth = 0;
  // Fixed code holds no '\0', which ends a text without `end`, and which no
  // test below takes for a character of a word or an operator.
  while (at != end && *at != '\0') {
    const char ch = *at;
    Delimiter delimiter = Delimiter::None;
    if (is_space(ch)) {
      ++at;
    } else if (bracket_delimiter(ch, delimiter)) {
      if (ch == '(' || ch == '[' || ch == '{') {
        if (depth == max_depth) internal_error("fixed code nests groups too deep");
        // An index, not a pointer, because appending the content may move the vector's storage.
        open[depth++] = open_group(delimiter);
      } else {
        // Depth is tested first, so a stray closing bracket never reads below the array.
        if (depth == 0 || tokens_[open[depth - 1]].delimiter() != delimiter) {
          internal_error("fixed code closes a group it did not open");
        }
        close_group(open[--depth]);
      }
      ++at;
    } else if (is_word_char(ch)) {
      const char* word_end = at;
      while (word_end != end && is_word_char(*word_end)) ++word_end;
      const StringView word(at, static_cast<std::size_t>(word_end - at));
      // The first character decides: `0usize` is one literal, `p0` one identifier.
      tokens_.push_back(ch >= '0' && ch <= '9' ? Token::literal(word)
                                               : Token::ident(word));
      at = word_end;
    } else if (at + 1 != end && is_two_char_operator(ch, at[1])) {
      // `at[1]` is readable even with a null `end`: `*at` is not '\0' here, so the next character
      // is at worst the terminator, which pairs with nothing. The joint spacing is what marks `::`
      // as one operator.
      punct(ch, Spacing::Joint);
      punct(at[1]);
      at += 2;
    } else {
      punct(ch);
      ++at;
    }
  }
  // An entry left open would keep size 0, and its content would read as its siblings.
  if (depth != 0) internal_error("fixed code leaves a group open");
}

TokenStream& TokenStream::ident(const char* text) { return ident(StringView(text)); }

TokenStream& TokenStream::ident(StringView text) {
  tokens_.push_back(Token::ident(text));
  return *this;
}

TokenStream& TokenStream::numbered_ident(StringView prefix, std::uint32_t number) {
  tokens_.push_back(Token::numbered_ident(prefix, number));
  return *this;
}

TokenStream& TokenStream::punct(char ch, Spacing spacing) {
  tokens_.push_back(Token::punct(ch, spacing));
  return *this;
}

TokenStream& TokenStream::literal(StringView text) {
  tokens_.push_back(Token::literal(text));
  return *this;
}

TokenStream& TokenStream::usize_literal(std::uint32_t number) {
  // Only the suffix is text; the digits are spelled out when the token is written, so 12 becomes
  // `12usize` without a buffer here.
  tokens_.push_back(Token::numbered_literal(number, "usize"));
  return *this;
}

TokenStream& TokenStream::unsuffixed_literal(std::uint32_t number) {
  tokens_.push_back(Token::numbered_literal(number, ""));
  return *this;
}

// Copies a single entry. After a group's entry the caller must append its content too, or the
// group claims whatever comes next.
TokenStream& TokenStream::append(const Token& tree_entry) {
  tokens_.push_back(tree_entry);
  return *this;
}

TokenStream& TokenStream::append(Span<const Token> trees) {
  tokens_.append(trees.data(), trees.size());
  return *this;
}

TokenStream& TokenStream::group(Delimiter delimiter, const TokenStream& content) {
  return group(delimiter, content.tokens());
}

TokenStream& TokenStream::group(Delimiter delimiter, Span<const Token> content) {
  const std::size_t entry = open_group(delimiter);
  append(content);
  close_group(entry);
  return *this;
}

TokenStream& TokenStream::group(Delimiter delimiter, TokenFill fill) {
  const std::size_t entry = open_group(delimiter);
  // The fill must close every group it opens before it returns.
  fill(*this);
  close_group(entry);
  return *this;
}

std::size_t TokenStream::open_group(Delimiter delimiter) {
  tokens_.push_back(Token::group(delimiter, 0));
  return tokens_.size() - 1;
}

void TokenStream::close_group(std::size_t entry) {
  // Nested entries count too: with the entry at index 2 and 6 tokens in all, the content is 6 - 2
  // - 1 = 3.
  const std::size_t content_size = tokens_.size() - entry - 1;
  // The entry stores 32 bits, so a larger size would be cut short by the cast below.
  if (content_size > UINT32_MAX) {
    internal_error("token group too large");
  }
  const Token open = tokens_[entry];
  tokens_[entry] = Token::group(open.delimiter(),
                                static_cast<std::uint32_t>(content_size), open.span());
}

}  // namespace quillon
