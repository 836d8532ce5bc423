// Paths as types and bounds write them, with their generic arguments.
//
// `<` and `>` arrive as single punctuation characters (`>>` and `>=` as a
// joined `>` followed by another character), so closing one list of
// arguments consumes exactly one `>` and leaves the rest to the caller.
#include "parse/parser.h"

namespace quillon::parse {

// `::a::B<C>::D`, `Fn(A) -> B`, `Iterator<Item = u8>`, `Vec::<u8>`.
bool Parser::parse_path(Cursor& cursor) {
  cursor.consume_operator("::");
  for (;;) {
    if (is_fragment(cursor.peek_tree())) {
      cursor.advance_past(cursor.peek_tree());  // a `$p:path` or `$t:ty`
    } else {
      const Token* segment = cursor.peek();
      if (segment == nullptr || !segment->is_ident()) {
        return fail_expected(cursor, "a path segment");
      }
      cursor.advance_past(segment);
      if (!parse_segment_arguments(cursor)) return false;
    }
    const Token* colons = cursor.peek_operator("::");
    if (colons == nullptr) return true;
    const Token* next = cursor.peek_after(colons);
    if (next == nullptr || !(next->is_ident() || is_fragment(next))) return true;
    cursor.advance_past(colons);
  }
}

bool Parser::parse_segment_arguments(Cursor& cursor) {
  if (const Token* colons = cursor.peek_operator("::")) {
    const Token* next = cursor.peek_after(colons);
    if (next == nullptr || !next->is_punct('<')) return true;
    cursor.advance_past(colons);
    return parse_generic_args(cursor);
  }
  if (cursor.peek_punct('<')) return parse_generic_args(cursor);
  if (const Token* group = cursor.peek();
      group && group->is_group(Delimiter::Parenthesis)) {
    return parse_parenthesized_arguments(cursor);
  }
  return true;
}

// The `(A, B) -> C` of `Fn(A, B) -> C`, or the `(..)` of `method(..)`,
// a method's return type (gated after expansion).
bool Parser::parse_parenthesized_arguments(Cursor& cursor) {
  const Token* group = cursor.peek();
  cursor.advance_past(group);
  Cursor inner = Cursor::content_of(*group);
  if (inner.consume_operator("..") && inner.at_end()) return true;
  inner = Cursor::content_of(*group);
  while (!inner.at_end()) {
    if (!parse_type(inner, Plus::Allowed)) return false;
    if (inner.at_end()) break;
    if (!inner.consume_punct(',')) return fail_expected(inner, "`,` or `)` in `Fn(..)`");
  }
  if (cursor.consume_operator("->")) return parse_type(cursor, Plus::Forbidden);
  return true;
}

// `<T as Trait>::Assoc` or `<T>::Assoc`.
bool Parser::parse_qualified_path(Cursor& cursor) {
  cursor.consume_punct('<');
  if (!parse_type(cursor, Plus::Allowed)) return false;
  if (cursor.consume_keyword("as") && !parse_path(cursor)) return false;
  if (!cursor.consume_punct('>')) {
    return fail_expected(cursor, "`>` to close the qualified path's `<`");
  }
  if (!cursor.peek_operator("::")) {
    return fail_expected(cursor, "`::` after a qualified path's `>`");
  }
  return parse_path(cursor);
}

bool Parser::parse_generic_args(Cursor& cursor) {
  cursor.consume_punct('<');
  for (;;) {
    if (cursor.consume_punct('>')) return true;
    if (!parse_generic_arg(cursor)) return false;
    if (cursor.consume_punct(',')) continue;
    if (cursor.consume_punct('>')) return true;
    return fail_expected(cursor, "`,` or `>` in generic arguments");
  }
}

// A lifetime, a type, a constant, or an associated item's binding
// (`Item = u8`, `N = 3`) or bounds (`Item: Copy`).
bool Parser::parse_generic_arg(Cursor& cursor) {
  // `'a`, but `'a + Trait` is a trait object.
  if (cursor.peek_lifetime()) {
    const Token* after = cursor.peek_after(cursor.peek_after(cursor.peek()));
    if (after == nullptr || !after->is_punct('+')) return cursor.consume_lifetime();
  }
  if (!parse_const_or_type(cursor)) return false;
  if (cursor.consume_lone('=')) return parse_const_or_type(cursor);
  if (cursor.consume_lone(':')) return parse_bounds(cursor, Plus::Allowed, false);
  return true;
}

// A const argument (`3`, `-1`, `{ N + 1 }`, a fragment) or a type, which
// also covers a constant named by a path.
bool Parser::parse_const_or_type(Cursor& cursor) {
  if (is_fragment(cursor.peek_tree())) {
    cursor.advance_past(cursor.peek_tree());
    return true;
  }
  const Token* token = cursor.peek();
  if (token != nullptr && (token->is_literal() || token->is_group(Delimiter::Brace))) {
    cursor.advance_past(token);
    return true;
  }
  if (token != nullptr && token->is_punct('-')) {
    const Token* literal = cursor.peek_after(token);
    if (literal == nullptr || !literal->is_literal()) {
      return fail_expected(cursor, literal, "a literal after `-` in a const argument");
    }
    cursor.advance_past(literal);
    return true;
  }
  return parse_type(cursor, Plus::Allowed);
}

}  // namespace quillon::parse
