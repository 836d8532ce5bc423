// Outer attributes and visibility: parsed so that they can be dropped.
#include "parse/parser.h"

namespace quillon::parse {
namespace {

// `pub(crate)`, `pub(self)`, `pub(super)` or `pub(in path)`. Anything else in
// parentheses after `pub` is a tuple field's type: `pub (u8, u8)`.
bool is_visibility_restriction(const Token& group) {
  if (!group.is_group(Delimiter::Parenthesis)) return false;
  const Token* first = first_token_inside(group);
  if (first == nullptr) return false;
  if (first->is_ident("in")) return true;
  return group.content_size() == 1 &&
         (first->is_ident("crate") || first->is_ident("self") ||
          first->is_ident("super"));
}

}  // namespace

bool Parser::parse_outer_attributes(Cursor& cursor) {
  while (const Token* hash = cursor.peek_punct('#')) {
    const Token* body = cursor.peek_after(hash);
    if (body != nullptr && body->is_punct('!')) {
      return fail("an inner attribute `#![...]` cannot stand here; use `#[...]`");
    }
    if (body == nullptr || !body->is_group(Delimiter::Bracket)) {
      return fail_expected(cursor, body, "`[` after `#`");
    }
    cursor.advance_past(body);
  }
  return true;
}

void Parser::consume_visibility(Cursor& cursor) {
  // A `$v:vis` fragment: empty for private items, otherwise it starts with
  // `pub`. Any other fragment here is the type or name that follows.
  const Token* tree = cursor.peek_tree();
  if (tree != nullptr && tree->is_group(Delimiter::None)) {
    const Token* first = first_token_inside(*tree);
    if (first == nullptr || first->is_ident("pub")) cursor.advance_past(tree);
    return;
  }
  if (!cursor.consume_keyword("pub")) return;
  const Token* restriction = cursor.peek();
  if (restriction != nullptr && is_visibility_restriction(*restriction)) {
    cursor.advance_past(restriction);
  }
}

}  // namespace quillon::parse
