// One token tree entry of a flat token stream.
//
// A stream is a vector of `Token`s in source order. A group is one entry
// followed by its content; the entry records how many entries the content
// takes, so skipping a group is O(1) and splicing a stream into another is a
// plain copy (no indices to fix up).
#pragma once

#include <cstdint>

#include "base/vocabulary.h"

namespace quillon {

enum class TokenKind : std::uint8_t { Ident, Punct, Literal, Group };

// `None` is the invisible delimiter that macro fragments (`$t:ty`) arrive in.
// The core copies such groups but never makes one.
enum class Delimiter : std::uint8_t { Parenthesis, Brace, Bracket, None };

// The characters around a group's content; '\0' for the invisible
// delimiter, which has none.
constexpr char opening_char(Delimiter delimiter) {
  switch (delimiter) {
    case Delimiter::Parenthesis:
      return '(';
    case Delimiter::Brace:
      return '{';
    case Delimiter::Bracket:
      return '[';
    case Delimiter::None:
      break;
  }
  return '\0';
}

constexpr char closing_char(Delimiter delimiter) {
  switch (delimiter) {
    case Delimiter::Parenthesis:
      return ')';
    case Delimiter::Brace:
      return '}';
    case Delimiter::Bracket:
      return ']';
    case Delimiter::None:
      break;
  }
  return '\0';
}

// A punctuation character either stands alone or is joined to the next one
// (`::` is a joined `:` followed by a lone `:`).
enum class Spacing : std::uint8_t { Alone, Joint };

// Handle of a span in the table that the caller keeps; the core never sees
// the spans themselves. Handle 0 is the call site of the derive.
using SpanId = std::uint32_t;
inline constexpr SpanId call_site = 0;

class Token {
 public:
  static Token ident(StringView text, SpanId span = call_site) {
    return Token(TokenKind::Ident, text, span);
  }
  // An identifier whose text is `prefix` followed by `number` in decimal.
  static Token numbered_ident(StringView prefix, std::uint32_t number) {
    Token token(TokenKind::Ident, prefix, call_site);
    token.numbered_ = true;
    token.extent_ = number;
    return token;
  }
  // A literal kept as its source text (`"text"`, `0usize`, `b'a'`).
  static Token literal(StringView text, SpanId span = call_site) {
    return Token(TokenKind::Literal, text, span);
  }
  // An integer literal for `number`, followed by `suffix` (`usize` or empty).
  static Token numbered_literal(std::uint32_t number, StringView suffix) {
    Token token(TokenKind::Literal, suffix, call_site);
    token.numbered_ = true;
    token.extent_ = number;
    return token;
  }
  static Token punct(char ch, Spacing spacing, SpanId span = call_site) {
    Token token(TokenKind::Punct, {}, span);
    token.char_ = ch;
    token.detail_ = static_cast<std::uint8_t>(spacing);
    return token;
  }
  // The entry of a group whose content is the next `content_size` entries.
  static Token group(Delimiter delimiter, std::uint32_t content_size,
                     SpanId span = call_site) {
    Token token(TokenKind::Group, {}, span);
    token.detail_ = static_cast<std::uint8_t>(delimiter);
    token.extent_ = content_size;
    return token;
  }

  // The accessors that read a field or test one are always inlined: in the
  // units compiled without optimisation that costs no more than their calls,
  // and spares each unit a function per accessor. The others stay plain
  // inline functions, which the optimised unit inlines on its hot paths.
  [[gnu::always_inline]] TokenKind kind() const { return kind_; }
  [[gnu::always_inline]] SpanId span() const { return span_; }
  [[gnu::always_inline]] bool is_ident() const { return kind_ == TokenKind::Ident; }
  [[gnu::always_inline]] bool is_punct() const { return kind_ == TokenKind::Punct; }
  [[gnu::always_inline]] bool is_literal() const { return kind_ == TokenKind::Literal; }
  [[gnu::always_inline]] bool is_group() const { return kind_ == TokenKind::Group; }

  // Identifier or literal text; for a numbered token, its prefix or suffix.
  StringView text() const { return {text_, text_size_}; }
  // An identifier's text without the `r#` of a raw identifier: the name it
  // declares or refers to.
  StringView unraw_text() const {
    const StringView full = text();
    return full.starts_with("r#") ? full.substr(2) : full;
  }
  // True when the token's full text is `text()` and a decimal number.
  [[gnu::always_inline]] bool is_numbered() const { return numbered_; }
  [[gnu::always_inline]] std::uint32_t number() const { return extent_; }

  [[gnu::always_inline]] char punct_char() const { return char_; }
  [[gnu::always_inline]] Spacing spacing() const { return static_cast<Spacing>(detail_); }
  [[gnu::always_inline]] Delimiter delimiter() const {
    return static_cast<Delimiter>(detail_);
  }
  // Number of entries of a group's content.
  std::uint32_t content_size() const { return is_group() ? extent_ : 0; }
  // Number of entries of this token tree, the group entry included.
  std::uint32_t tree_size() const { return 1 + content_size(); }

  bool is_ident(StringView text) const {
    return kind_ == TokenKind::Ident && !numbered_ && this->text() == text;
  }
  // Out of line, from a string literal: see TokenStream's `code(const char*)`.
  bool is_ident(const char* text) const;
  bool is_punct(char ch) const { return kind_ == TokenKind::Punct && char_ == ch; }
  bool is_group(Delimiter delimiter) const {
    return kind_ == TokenKind::Group && this->delimiter() == delimiter;
  }

 private:
  Token(TokenKind kind, StringView text, SpanId span)
      : text_(text.data()),
        text_size_(static_cast<std::uint32_t>(text.size())),
        span_(span),
        kind_(kind) {}

  const char* text_;
  std::uint32_t text_size_;
  SpanId span_;
  std::uint32_t extent_ = 0;  // group: content size; numbered: the number
  TokenKind kind_;
  std::uint8_t detail_ = 0;  // punct: Spacing; group: Delimiter
  char char_ = 0;            // punct: the character
  bool numbered_ = false;
};

static_assert(sizeof(Token) == 24, "a token stays small and flat");

// The first entry from `from` on that is not an invisible group's entry, or
// `end`. A group's content follows its entry, so skipping the entries reads
// through macro fragments to the tokens inside, the way the compiler does.
inline const Token* skip_invisible_entries(const Token* from, const Token* end) {
  while (from != end && from->is_group(Delimiter::None)) ++from;
  return from;
}

// Appends the source text of an identifier, literal or punctuation token, a
// numbered one in full (`p0`, `0usize`); a group has none. Every place that
// shows or hands out a token's text spells it through this.
void append_token_text(String& out, const Token& token);

// See Vector<char>.
extern template Token& Vector<Token>::push_copy(const Token&);

}  // namespace quillon
