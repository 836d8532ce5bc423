// A read position in one level of token trees, for the definition parser.
#pragma once

#include "base/vocabulary.h"
#include "tokens/token.h"

namespace quillon::parse {

// Walks the token trees of one level: the whole input or a group's content.
//
// Invisible groups (the `Delimiter::None` groups macro fragments arrive in)
// are transparent to `peek`: it steps into them to find the next identifier,
// punctuation or literal, the way the compiler reads them. Because a group's
// content follows its entry in the flat stream, stepping in is just skipping
// the entry, and running off the content's end lands on the group's next
// sibling. `peek_tree` sees such a group whole, for the places where a
// fragment stands for a complete type, path, expression or visibility.
class Cursor {
 public:
  static Cursor top_level(Span<const Token> input) {
    return Cursor(input.data(), input.data() + input.size(), '\0');
  }
  // The content of `group`, an entry of the input that a cursor returned.
  static Cursor content_of(const Token& group);

  const Token* position() const { return position_; }
  // The closing delimiter of this level, or '\0' for the whole input.
  char closing() const { return closing_; }

  // The next token with invisible group entries skipped; null at the end.
  const Token* peek() const { return skip_invisible_entries(position_); }
  // The token after `token`, one this cursor returned, skipping likewise.
  const Token* peek_after(const Token* token) const {
    return skip_invisible_entries(token + token->tree_size());
  }
  // The next whole tree, invisible groups included; null at the end.
  const Token* peek_tree() const { return position_ == end_ ? nullptr : position_; }
  bool at_end() const { return peek() == nullptr; }

  // Moves past `token`, a tree that one of the peeks returned.
  void advance_past(const Token* token) { position_ = token + token->tree_size(); }

  // Single-token checks, transparent like `peek`. `consume_*` advance only
  // when they match. Keywords and operators are string literals, passed as
  // one pointer: a `StringView` costs each call site several moves in the
  // unit compiled without optimisation.
  const Token* peek_punct(char ch) const;
  const Token* peek_keyword(const char* keyword) const;
  bool consume_punct(char ch);
  bool consume_keyword(const char* keyword);

  // A multi-character operator such as `::` or `->`: its characters as
  // punctuation, each but the last joined to the next. Returns the last one.
  const Token* peek_operator(const char* op) const;
  bool consume_operator(const char* op);

  // `:` or `=` standing for itself, not the start of `::`, `==` or `=>`.
  const Token* peek_lone(char ch) const;
  bool consume_lone(char ch);

  // A lifetime arrives as a joined `'` followed by an identifier.
  bool peek_lifetime() const;
  bool consume_lifetime();

 private:
  Cursor(const Token* begin, const Token* end, char closing)
      : position_(begin), end_(end), closing_(closing) {}

  const Token* skip_invisible_entries(const Token* from) const {
    from = quillon::skip_invisible_entries(from, end_);
    return from == end_ ? nullptr : from;
  }

  const Token* position_;
  const Token* end_;
  char closing_;
};

// The first token inside `group` with nested invisible entries skipped, or
// null when the group holds nothing else.
const Token* first_token_inside(const Token& group);

// An invisible group with some content: a whole macro fragment.
inline bool is_fragment(const Token* tree) {
  return tree != nullptr && tree->is_group(Delimiter::None) &&
         first_token_inside(*tree) != nullptr;
}

}  // namespace quillon::parse
