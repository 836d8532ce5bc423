// Constant expressions (discriminants, array lengths, default values), read
// only to find where they end: at the next `,` of their level or at the end
// of it. Groups are opaque, so their nesting costs nothing.
//
// `<` and `>` are comparison and shift operators, except in the places the
// compiler reads them as brackets: after `::` (`f::<A, B>()`, whose comma
// does not end the expression), in the type after `as` (`x as Foo<A, B>`) or
// a closure's `->`, where an operand starts (`<T as Trait>::N`), and after
// the `for` of a closure's binder (`for<'a> |x: &'a u8| ..`). There they are
// skipped as brackets; everywhere else `a < b, c` is `a < b` followed by a
// comma.

#include "parse/parser.h"

namespace quillon::parse {
namespace {

// Keywords after which an operand, not an operator, comes next.
constexpr StringView operand_keywords[] = {
    "if",   "match",  "while", "return", "break",  "in",    "let", "move", "mut",
    "else", "unsafe", "const", "async",  "static", "yield", "box", "for",  "loop"};

bool expects_operand_after(const Token& keyword) {
  for (const StringView word : operand_keywords) {
    if (keyword.is_ident(word)) return true;
  }
  return false;
}

bool starts_closure_binder(const Cursor& cursor, const Token& token) {
  const Token* next = cursor.peek_after(&token);
  return token.is_ident("for") && next != nullptr && next->is_punct('<');
}

// Skips a closure's parameters, from `|` to the matching `|`; `||` has none.
// A return type after them is left to the caller.
void skip_closure_parameters(Cursor& cursor) {
  const Token* bar = cursor.peek();
  cursor.advance_past(bar);
  if (bar->spacing() == Spacing::Joint && cursor.consume_punct('|')) return;
  while (const Token* tree = cursor.peek_tree()) {
    cursor.advance_past(tree);
    if (tree->is_punct('|')) return;
  }
}

bool starts_fn_pointer(const Token* token) {
  return token != nullptr && (token->is_ident("fn") || token->is_ident("unsafe") ||
                              token->is_ident("extern") || token->is_ident("for"));
}

}  // namespace

// A type that nothing delimits: the one after `as`, or after a closure's
// `->` (before its braced body). References and pointers, then a group, `!`,
// `_`, a function pointer or a path whose angle brackets are skipped; a
// function pointer's return type is another such type, so it loops.
bool Parser::skip_unbounded_type(Cursor& cursor) {
  for (;;) {
    if (is_fragment(cursor.peek_tree())) {
      cursor.advance_past(cursor.peek_tree());  // a `$t:ty`
      return true;
    }
    while (cursor.consume_punct('&') || cursor.consume_punct('*') ||
           cursor.consume_lifetime() || cursor.consume_keyword("mut") ||
           cursor.consume_keyword("const")) {
    }
    const Token* token = cursor.peek();
    if (token == nullptr) return fail_expected(cursor, "a type");
    if (token->is_group() || token->is_punct('!') || token->is_ident("_")) {
      cursor.advance_past(token);
      return true;
    }
    if (starts_fn_pointer(token)) {
      // `for<'a> unsafe extern "C" fn(..) -> T`
      while (!cursor.consume_keyword("fn")) {
        const Token* next = cursor.peek();
        if (next == nullptr)
          return fail_expected(cursor, "`fn` in a function pointer type");
        if (next->is_punct('<')) {
          if (!skip_angle_brackets(cursor)) return false;
        } else {
          cursor.advance_past(next);
        }
      }
      const Token* params = cursor.peek();
      if (params == nullptr || !params->is_group(Delimiter::Parenthesis)) {
        return fail_expected(cursor, "`(` after `fn`");
      }
      cursor.advance_past(params);
      if (!cursor.consume_operator("->")) return true;
      continue;
    }
    // A path: `a::B<C>::D`, `Vec::<u8>`, `<T as Tr>::X`, then `Fn(A) -> B`.
    bool expect_segment = true;
    for (;;) {
      const Token* next = cursor.peek();
      if (next != nullptr && next->is_punct('<')) {
        if (!skip_angle_brackets(cursor)) return false;
        expect_segment = false;
      } else if (cursor.consume_operator("::")) {
        expect_segment = true;
      } else if (expect_segment && next != nullptr && next->is_ident()) {
        cursor.advance_past(next);
        expect_segment = false;
      } else {
        break;
      }
    }
    const Token* params = cursor.peek();
    if (params == nullptr || !params->is_group(Delimiter::Parenthesis)) return true;
    cursor.advance_past(params);
    if (!cursor.consume_operator("->")) return true;
  }
}

bool Parser::parse_expression(Cursor& cursor, StringView what) {
  bool expect_operand = true;
  bool empty = true;
  bool after_let = false;
  while (const Token* token = cursor.peek()) {
    if (token->is_punct(',')) break;
    empty = false;
    // `let | A | B = x`: a pattern's leading `|`, no closure.
    const bool starts_pattern = quillon::exchange(after_let, false);
    if (is_fragment(cursor.peek_tree())) {
      cursor.advance_past(cursor.peek_tree());  // an `$e:expr`
      expect_operand = false;
    } else if (token->is_ident("as") && !expect_operand) {
      cursor.advance_past(token);
      if (!skip_unbounded_type(cursor)) return false;
    } else if (const Token* colons = cursor.peek_operator("::")) {
      cursor.advance_past(colons);
      const bool turbofish = cursor.peek_punct('<') != nullptr;
      if (turbofish && !skip_angle_brackets(cursor)) return false;
      expect_operand = !turbofish;
    } else if (starts_closure_binder(cursor, *token)) {
      cursor.advance_past(token);
      if (!skip_angle_brackets(cursor)) return false;
      expect_operand = true;
    } else if (token->is_punct('<') && expect_operand) {
      if (!skip_angle_brackets(cursor)) return false;
      expect_operand = false;
    } else if (token->is_punct('|') && expect_operand && !starts_pattern) {
      skip_closure_parameters(cursor);
      // `|x| -> Result<A, B> { .. }`: the type's `,` ends nothing.
      if (cursor.consume_operator("->") && !skip_unbounded_type(cursor)) return false;
    } else if (token->is_punct('\'') && cursor.consume_lifetime()) {
      expect_operand = false;  // a label or a loop's lifetime
    } else if (token->is_punct()) {
      // One operator, all its joined characters: `<<` shifts, and its second
      // `<` starts no qualified path.
      const Token* last = token;
      for (const Token* next = cursor.peek_after(last);
           last->spacing() == Spacing::Joint && next != nullptr && next->is_punct() &&
           !next->is_punct('\'');
           next = cursor.peek_after(last)) {
        last = next;
      }
      cursor.advance_past(last);
      expect_operand = !last->is_punct('?');
    } else {
      cursor.advance_past(token);
      expect_operand = token->is_ident() && expects_operand_after(*token);
      after_let = token->is_ident("let");
    }
  }
  if (empty) return fail_expected(cursor, what);
  return true;
}

}  // namespace quillon::parse
