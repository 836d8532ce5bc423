/*
 * Looks ahead in a token sequence and moves through it on a match. The peeks leave the position
 * alone and return the matched token, or null; each consume method runs its peek first and
 * advances only on success, so after a failure the caller can try another alternative from the
 * same place.
 */
#include "parse/cursor.h"

namespace quillon::parse {

Cursor Cursor::content_of(const Token& group) {
  // A group's content lies directly behind its token in the same array, so `group` must be a
  // reference into that array, not a copy.
  const Token* begin = &group + 1;
  return Cursor(begin, begin + group.content_size(), closing_char(group.delimiter()));
}

const Token* Cursor::peek_punct(char ch) const {
  const Token* token = peek();
  return token != nullptr && token->is_punct(ch) ? token : nullptr;
}

const Token* Cursor::peek_keyword(const char* keyword) const {
  const Token* token = peek();
  return token != nullptr && token->is_ident(keyword) ? token : nullptr;
}

bool Cursor::consume_punct(char ch) {
  const Token* token = peek_punct(ch);
  if (token != nullptr) advance_past(token);
  return token != nullptr;
}

bool Cursor::consume_keyword(const char* keyword) {
  const Token* token = peek_keyword(keyword);
  if (token != nullptr) advance_past(token);
  return token != nullptr;
}

const Token* Cursor::peek_operator(const char* text) const {
  const StringView op = text;
  const Token* token = peek();
  for (std::size_t i = 0; i < op.size(); ++i) {
    if (token == nullptr || !token->is_punct(op[i])) return nullptr;
    if (i + 1 == op.size()) break;
    // Every character but the last must be joint with the next, so `: :` is no `::`. What follows
    // the last is not checked: `..` also matches the start of `..=`. The token returned is the
    // operator's last, from which the caller can advance.
    if (token->spacing() != Spacing::Joint) return nullptr;
    token = peek_after(token);
  }
  return token;
}

bool Cursor::consume_operator(const char* op) {
  const Token* last = peek_operator(op);
  if (last != nullptr) advance_past(last);
  return last != nullptr;
}

const Token* Cursor::peek_lone(char ch) const {
  const Token* token = peek_punct(ch);
  if (token == nullptr || token->spacing() == Spacing::Alone) return token;
  const Token* next = peek_after(token);
  // A joint `=` is refused in `==` and `=>` but accepted in `=&`, where the neighbour starts
  // something else. For `:` only a second `:` counts.
  const bool longer =
      next != nullptr && next->is_punct() &&
      (ch == ':' ? next->is_punct(':') : next->is_punct('=') || next->is_punct('>'));
  return longer ? nullptr : token;
}

bool Cursor::consume_lone(char ch) {
  const Token* token = peek_lone(ch);
  if (token != nullptr) advance_past(token);
  return token != nullptr;
}

bool Cursor::peek_lifetime() const {
  const Token* quote = peek_punct('\'');
  if (quote == nullptr) return false;
  const Token* name = peek_after(quote);
  return name != nullptr && name->is_ident();
}

bool Cursor::consume_lifetime() {
  if (!peek_lifetime()) return false;
  // A lifetime is two tokens, the quote and its name, so the step goes past the second.
  advance_past(peek_after(peek()));
  return true;
}

const Token* first_token_inside(const Token& group) {
  const Token* end = &group + 1 + group.content_size();
  const Token* token = skip_invisible_entries(&group + 1, end);
  // A group holding nothing but skipped entries counts as empty.
  return token == end ? nullptr : token;
}

}  // namespace quillon::parse
