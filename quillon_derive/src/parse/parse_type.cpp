// Types, parsed by their grammar so that each field type is exactly its own
// token range: nothing in a type is delimited by a group except what its
// parentheses and brackets hold, so `,` and `>` inside generic arguments can
// only be told apart from the ones after the type by parsing it.
#include "parse/parser.h"

namespace quillon::parse {
namespace {

bool starts_fn_pointer(const Token* token) {
  return token != nullptr && (token->is_ident("fn") || token->is_ident("unsafe") ||
                              token->is_ident("extern"));
}

// `&pin mut T` and `&pin const T`, pinned references: gated after
// expansion, so the compiler passes them on.
void consume_pin_marker(Cursor& cursor) {
  const Token* pin = cursor.peek_keyword("pin");
  if (pin == nullptr) return;
  const Token* next = cursor.peek_after(pin);
  if (next != nullptr && (next->is_ident("mut") || next->is_ident("const"))) {
    cursor.advance_past(next);
  }
}

// The name before a function pointer parameter's type, in the shapes the
// compiler takes for one: `x:`, `_:`, `mut x:`, `&x:`, `&&x:`, or a
// `$p:pat` fragment before `:`. Other patterns fail in the compiler's own
// parser; these are refused only after expansion.
void consume_parameter_name(Cursor& cursor) {
  Cursor after = cursor;
  if (is_fragment(after.peek_tree())) {
    after.advance_past(after.peek_tree());
  } else {
    if (!after.consume_keyword("mut")) {
      const Token* ampersand = after.peek_punct('&');
      if (ampersand != nullptr) {
        after.advance_past(ampersand);
        if (ampersand->spacing() == Spacing::Joint) after.consume_punct('&');  // `&&`
      }
    }
    const Token* name = after.peek();
    if (name == nullptr || !name->is_ident()) return;
    after.advance_past(name);
  }
  if (after.consume_lone(':')) cursor = after;
}

// `mut self` as a function pointer's first parameter, a self parameter
// without a type (`self`, `&self` and `&'a mut self` parse as types, and
// `mut self: T` as a name): refused after expansion.
bool consume_mut_self(Cursor& cursor) {
  const Token* keyword = cursor.peek_keyword("mut");
  if (keyword == nullptr) return false;
  const Token* self = cursor.peek_after(keyword);
  if (self == nullptr || !self->is_ident("self")) return false;
  const Token* next = cursor.peek_after(self);
  if (next != nullptr && !next->is_punct(',')) return false;
  cursor.advance_past(self);
  return true;
}

}  // namespace

bool Parser::parse_field_type(Cursor& cursor, TypeTokens& type) {
  const Token* begin = cursor.position();
  return parse_type(cursor, Plus::Allowed) &&
         record_range(begin, cursor, type, "a field type");
}

bool Parser::parse_type(Cursor& cursor, Plus plus) {
  NestingLevel level(*this);
  if (!level.within_limit()) return false;
  // References and pointers are prefixes of their pointee: a loop, so that
  // `&&&&T` costs no nesting.
  for (;;) {
    if (is_fragment(cursor.peek_tree())) {
      // `$t:ty` (or a path or expression fragment standing for a type).
      cursor.advance_past(cursor.peek_tree());
      return true;
    }
    if (cursor.consume_punct('&')) {
      cursor.consume_lifetime();
      consume_pin_marker(cursor);
      cursor.consume_keyword("mut");
    } else if (cursor.consume_punct('*')) {
      if (!cursor.consume_keyword("const") && !cursor.consume_keyword("mut")) {
        return fail_expected(cursor, "`const` or `mut` after `*` in a pointer type");
      }
    } else {
      break;
    }
    plus = Plus::Forbidden;
  }
  return parse_type_after_prefixes(cursor, plus);
}

bool Parser::parse_type_after_prefixes(Cursor& cursor, Plus plus) {
  const Token* token = cursor.peek();
  if (token == nullptr) return fail_expected(cursor, "a type");
  if (token->is_group(Delimiter::Parenthesis)) {
    return parse_parenthesized_type(cursor, plus);
  }
  if (token->is_group(Delimiter::Bracket)) return parse_array_or_slice(cursor);
  if (token->is_punct('!') || token->is_ident("_")) {
    cursor.advance_past(token);
    return true;
  }
  if (token->is_punct('<')) {
    return parse_qualified_path(cursor) && parse_more_bounds(cursor, plus);
  }
  // A bare trait object led by a lifetime or `?`: `'a + Trait`.
  if (token->is_punct('\'') || token->is_punct('?')) {
    return parse_bounds(cursor, plus, true);
  }
  if (token->is_ident("dyn") || token->is_ident("impl")) {
    const Token* next = cursor.peek_after(token);
    const bool is_path = next != nullptr && next->is_punct(':');  // 2015's `dyn::X`
    if (!is_path) {
      cursor.advance_past(token);
      return parse_bounds(cursor, plus, true);
    }
  }
  if (token->is_ident("unsafe")) {
    // `unsafe<'a> &'a u8`, an unsafe binder: gated after expansion.
    const Token* next = cursor.peek_after(token);
    if (next != nullptr && next->is_punct('<')) {
      cursor.advance_past(token);
      return parse_generic_params(cursor) && parse_type(cursor, plus);
    }
  }
  if (starts_fn_pointer(token)) return parse_fn_pointer(cursor);
  if (token->is_ident("for")) {
    // `for<'a> fn(&'a u8)` or a higher-ranked trait object `for<'a> Fn(&'a u8)`.
    cursor.advance_past(token);
    if (!cursor.peek_punct('<')) return fail_expected(cursor, "`<` after `for`");
    if (!parse_generic_params(cursor)) return false;
    if (starts_fn_pointer(cursor.peek())) return parse_fn_pointer(cursor);
    return parse_path(cursor) && parse_more_bounds(cursor, plus);
  }
  if (token->is_ident() || token->is_punct(':')) return parse_path_type(cursor, plus);
  return fail_expected(cursor, "a type");
}

// A path, a macro invocation (`m!(..)`, `a::m![..]`), or a bare trait object
// (`Trait + Send`).
bool Parser::parse_path_type(Cursor& cursor, Plus plus) {
  if (!parse_path(cursor)) return false;
  if (const Token* bang = cursor.peek_punct('!')) {
    // Not `!=` after a cast's type: only a delimited group makes it a macro.
    const Token* body = cursor.peek_after(bang);
    if (body != nullptr && body->is_group() && !body->is_group(Delimiter::None)) {
      cursor.advance_past(body);
      return true;
    }
  }
  return parse_more_bounds(cursor, plus);
}

bool Parser::parse_more_bounds(Cursor& cursor, Plus plus) {
  if (plus == Plus::Forbidden || !cursor.consume_punct('+')) return true;
  return parse_bounds(cursor, plus, false);
}

// `(T)`, `()` or a tuple `(A, B,)`.
bool Parser::parse_parenthesized_type(Cursor& cursor, Plus plus) {
  const Token* group = cursor.peek();
  cursor.advance_past(group);
  Cursor inner = Cursor::content_of(*group);
  std::size_t elements = 0;
  bool trailing_comma = false;
  while (!inner.at_end()) {
    if (!parse_type(inner, Plus::Allowed)) return false;
    ++elements;
    trailing_comma = inner.consume_punct(',');
    if (!trailing_comma && !inner.at_end()) {
      return fail_expected(inner, "`,` or `)` in a tuple type");
    }
  }
  // `(Trait) + Send`: only a parenthesised type, not a tuple, takes bounds.
  const bool parenthesised = elements == 1 && !trailing_comma;
  return parenthesised ? parse_more_bounds(cursor, plus) : true;
}

// `[T]` or `[T; length]`, the length any constant expression.
bool Parser::parse_array_or_slice(Cursor& cursor) {
  const Token* group = cursor.peek();
  cursor.advance_past(group);
  Cursor inner = Cursor::content_of(*group);
  if (!parse_type(inner, Plus::Allowed)) return false;
  if (inner.at_end()) return true;
  if (!inner.consume_punct(';')) {
    return fail_expected(inner, "`;` or `]` after the element type");
  }
  if (!parse_expression(inner, "an array length")) return false;
  if (!inner.at_end()) return fail_expected(inner, "`]` after the array length");
  return true;
}

// `unsafe extern "C" fn(a: &u8, ...) -> u8`; a `for<..>` before it is
// already read.
bool Parser::parse_fn_pointer(Cursor& cursor) {
  cursor.consume_keyword("unsafe");
  if (cursor.consume_keyword("extern")) {
    const Token* abi = cursor.peek();
    if (abi != nullptr && abi->is_literal()) cursor.advance_past(abi);
  }
  if (!cursor.consume_keyword("fn")) {
    return fail_expected(cursor, "`fn` in a function pointer type");
  }
  const Token* params = cursor.peek();
  if (params == nullptr || !params->is_group(Delimiter::Parenthesis)) {
    return fail_expected(cursor, "`(` after `fn`");
  }
  cursor.advance_past(params);
  Cursor inner = Cursor::content_of(*params);
  while (!inner.at_end()) {
    if (!parse_outer_attributes(inner)) return false;
    consume_parameter_name(inner);
    if (!consume_mut_self(inner) && !inner.consume_operator("...") &&
        !parse_type(inner, Plus::Allowed)) {
      return false;
    }
    if (inner.at_end()) break;
    if (!inner.consume_punct(',')) {
      return fail_expected(inner, "`,` or `)` after a function pointer parameter");
    }
  }
  if (cursor.consume_operator("->")) return parse_type(cursor, Plus::Forbidden);
  return true;
}

}  // namespace quillon::parse
