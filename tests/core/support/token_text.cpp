/*
 * Converts test text to token streams and streams back to comparable text. `Builder` scans the
 * text once into a flat list, enters each group with size zero at its opening bracket and fills in
 * the size at the closing one. `describe` writes one line per entry, so two streams are equal when
 * their descriptions are. The marks `~` and `@N` rewrite the token pushed last, so they need one
 * before them.
 */
#include "support/token_text.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <vector>

namespace quillon::testing {
namespace {

bool is_word_char(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
         (ch >= '0' && ch <= '9') || ch == '_';
}

bool is_two_char_operator(std::string_view text) {
  return text == "::" || text == "->" || text == "=>" || text == "==";
}

std::optional<Delimiter> opening(char ch) {
  switch (ch) {
    case '(':
      return Delimiter::Parenthesis;
    case '{':
      return Delimiter::Brace;
    case '[':
      return Delimiter::Bracket;
    default:
      return std::nullopt;
  }
}

class Builder {
 public:
  explicit Builder(std::string_view text) : text_(text) {}

  // A group left open would keep the size zero it was entered with, so the text is refused
  // instead.
  TokenStream build() {
    while (at_ < text_.size()) step();
    if (!open_.empty()) throw std::invalid_argument("unclosed group in test tokens");
    TokenStream out;
    out.append(tokens_);
    return out;
  }

 private:
  // Each branch either moves `at_` forward or throws, which is what lets the loop in `build` end.
  void step() {
    const char ch = text_[at_];
    if (ch == ' ' || ch == '\n') {
      ++at_;
    } else if (ch == '@') {
      read_span();
    } else if (auto delimiter = opening(ch)) {
      // The index is taken before the push, so it names the group's own entry.
      open_.push_back(tokens_.size());
      tokens_.push_back(Token::group(*delimiter, 0));
      ++at_;
    } else if (ch == ')' || ch == '}' || ch == ']') {
      close_group();
    } else if (ch == '"') {
      read_string();
    } else if (ch == 'r' && text_.substr(at_, 2) == "r#") {
      read_word();
    } else if (is_word_char(ch)) {
      read_word();
    } else {
      read_punct();
    }
  }

  void read_word() {
    const std::size_t start = at_;
    // `#` is not a word character, so the prefix is stepped over first; it stays part of the
    // token's text. A word that starts with a digit becomes a literal, suffix included, as in
    // `1u8`.
    if (text_.substr(at_, 2) == "r#") at_ += 2;
    while (at_ < text_.size() && is_word_char(text_[at_])) ++at_;
    const std::string_view word = text_.substr(start, at_ - start);
    tokens_.push_back(word[0] >= '0' && word[0] <= '9' ? Token::literal(word)
                                                       : Token::ident(word));
  }

  void read_string() {
    // A backslash skips the character after it as well, so `\"` does not end the string. The token
    // keeps both quotes.
    const std::size_t start = at_++;
    while (at_ < text_.size() && text_[at_] != '"') at_ += text_[at_] == '\\' ? 2 : 1;
    ++at_;
    tokens_.push_back(Token::literal(text_.substr(start, at_ - start)));
  }

  void read_punct() {
    const char ch = text_[at_];
    // In `>~>` the first `>` is pushed as lone, `~` replaces it with a joined one of the same
    // span, and the second `>` is then read as usual.
    if (ch == '~') {
      const Token last = tokens_.back();
      tokens_.back() = Token::punct(last.punct_char(), Spacing::Joint, last.span());
      ++at_;
      return;
    }
    // These become two tokens, so an `@N` after the operator sets the span of its second character
    // only.
    if (is_two_char_operator(text_.substr(at_, 2))) {
      tokens_.push_back(Token::punct(ch, Spacing::Joint));
      tokens_.push_back(Token::punct(text_[at_ + 1], Spacing::Alone));
      at_ += 2;
      return;
    }
    tokens_.push_back(Token::punct(ch, Spacing::Alone));
    ++at_;
  }

  // A group takes its span straight after the opening bracket, as in `(@5 a)`, while its entry is
  // still the last one. An `@` without digits gives span 0, because `from_chars` then leaves
  // `span` unchanged.
  void read_span() {
    const std::size_t start = ++at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    SpanId span = 0;
    std::from_chars(text_.data() + start, text_.data() + at_, span);
    Token& last = tokens_.back();
    last = with_span(last, span);
  }

  static Token with_span(const Token& token, SpanId span) {
    switch (token.kind()) {
      case TokenKind::Ident:
        return Token::ident(token.text(), span);
      case TokenKind::Literal:
        return Token::literal(token.text(), span);
      case TokenKind::Punct:
        return Token::punct(token.punct_char(), token.spacing(), span);
      case TokenKind::Group:
        return Token::group(token.delimiter(), token.content_size(), span);
    }
    return token;
  }

  void close_group() {
    if (open_.empty()) throw std::invalid_argument("unopened group in test tokens");
    const std::size_t entry = open_.back();
    open_.pop_back();
    const Token open = tokens_[entry];
    // The size is the number of entries after the group's own. For `f(a, b)` the group is entry 1
    // of 5, so it gets 5 - 1 - 1 = 3. The span is carried over because it may have been set after
    // the opening bracket.
    tokens_[entry] =
        Token::group(open.delimiter(),
                     static_cast<std::uint32_t>(tokens_.size() - entry - 1), open.span());
    ++at_;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::vector<Token> tokens_;
  std::vector<std::size_t> open_;
};

const char* delimiter_name(Delimiter delimiter) {
  switch (delimiter) {
    case Delimiter::Parenthesis:
      return "()";
    case Delimiter::Brace:
      return "{}";
    case Delimiter::Bracket:
      return "[]";
    case Delimiter::None:
      return "none";
  }
  return "?";
}

}  // namespace

TokenStream tokens(std::string_view text) { return Builder(text).build(); }

std::string token_text(const Token& token) {
  String text;
  append_token_text(text, token);
  return std::string(text.view().data(), text.size());
}

std::string describe(std::span<const Token> tokens) {
  std::string out;
  for (const Token& token : tokens) {
    switch (token.kind()) {
      case TokenKind::Ident:
        out += "ident " + token_text(token);
        break;
      case TokenKind::Literal:
        out += "literal " + token_text(token);
        break;
      case TokenKind::Punct:
        out += std::string("punct ") + token.punct_char() +
               (token.spacing() == Spacing::Joint ? " joint" : " alone");
        break;
      case TokenKind::Group:
        // The entry count stands in for a closing bracket: with it, the flat lines still tell `(a)
        // b` from `(a b)`.
        out += std::string("group ") + delimiter_name(token.delimiter()) + " of " +
               std::to_string(token.content_size());
        break;
    }
    // Tokens at the call site show no span, so expected texts name only the spans that differ.
    if (token.span() != call_site) out += " @" + std::to_string(token.span());
    out += '\n';
  }
  return out;
}

std::size_t group_depth(std::span<const Token> trees) {
  std::size_t deepest = 0;
  // Moves by whole trees, so a group's content is seen only by the recursive call. `a (b [c])`
  // gives 2, and trees without groups give 0. The recursion goes one call deeper per level, so
  // stack use grows with the nesting.
  for (std::size_t i = 0; i < trees.size(); i += trees[i].tree_size()) {
    if (trees[i].is_group()) {
      deepest = std::max(deepest,
                         1 + group_depth(trees.subspan(i + 1, trees[i].content_size())));
    }
  }
  return deepest;
}

}  // namespace quillon::testing
