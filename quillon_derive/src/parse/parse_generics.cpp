// Generic parameters, where clauses and bounds: parsed so that they can be
// dropped, and so that a `>` or `=` that ends them is not taken for more.
#include "parse/parser.h"

namespace quillon::parse {
namespace {

// `[const]`, the modifier of a bound that holds in const contexts when
// the caller's does.
bool is_maybe_const(const Token* token) {
  if (token == nullptr || !token->is_group(Delimiter::Bracket) ||
      token->content_size() != 1) {
    return false;
  }
  return token[1].is_ident("const");
}

bool starts_bound(const Cursor& cursor) {
  if (is_fragment(cursor.peek_tree())) return true;
  const Token* token = cursor.peek();
  if (token == nullptr) return false;
  if (token->is_ident()) return true;
  if (token->is_group(Delimiter::Parenthesis) || is_maybe_const(token)) return true;
  if (!token->is_punct()) return false;
  switch (token->punct_char()) {
    case '\'':
    case '?':
    case '~':
    case '!':
      return true;
    case ':':
      return cursor.peek_operator("::") != nullptr;
    default:
      return false;
  }
}

}  // namespace

bool Parser::parse_generic_params(Cursor& cursor, std::vector<GenericParam>* params) {
  cursor.consume_punct('<');
  for (;;) {
    if (cursor.consume_punct('>')) return true;
    GenericParam param{};
    if (!parse_outer_attributes(cursor) || !parse_generic_param(cursor, param)) {
      return false;
    }
    if (params != nullptr) params->push_back(param);
    if (cursor.consume_punct(',')) continue;
    if (cursor.consume_punct('>')) return true;
    return fail_expected(cursor, "`,` or `>` after a generic parameter");
  }
}

// `'a: 'b + 'c`, `T: ?Sized + Into<u8> = u8`, `const N: usize = { 1 + 2 }`.
bool Parser::parse_generic_param(Cursor& cursor, GenericParam& param) {
  const Token* begin = cursor.position();
  if (cursor.consume_lifetime()) {
    param.kind = GenericKind::Lifetime;
    if (!record_range(begin, cursor, param.name, "a lifetime parameter")) return false;
    if (!cursor.consume_lone(':')) return true;
    begin = cursor.position();
    return parse_bounds(cursor, Plus::Allowed, false) &&
           record_range(begin, cursor, param.bounds, "a generic parameter's bounds");
  }
  const bool is_const = cursor.consume_keyword("const");
  param.kind = is_const ? GenericKind::Const : GenericKind::Type;
  const Token* name = cursor.peek();
  if (name == nullptr || !name->is_ident()) {
    return fail_expected(cursor, is_const ? "a name after `const` in generic parameters"
                                          : "a generic parameter");
  }
  cursor.advance_past(name);
  param.name = TokenRange(name, 1);
  if (is_const) {
    if (!cursor.consume_lone(':')) {
      return fail_expected(cursor, "`:` after a const parameter");
    }
    begin = cursor.position();
    if (!parse_type(cursor, Plus::Allowed) ||
        !record_range(begin, cursor, param.bounds, "a generic parameter's bounds")) {
      return false;
    }
    if (!cursor.consume_lone('=')) return true;
    begin = cursor.position();
    return parse_const_or_type(cursor) && record_range(begin, cursor, param.default_value,
                                                       "a generic parameter's default");
  }
  if (cursor.consume_lone(':')) {
    begin = cursor.position();
    if (!parse_bounds(cursor, Plus::Allowed, false) ||
        !record_range(begin, cursor, param.bounds, "a generic parameter's bounds")) {
      return false;
    }
  }
  if (!cursor.consume_lone('=')) return true;
  begin = cursor.position();
  return parse_type(cursor, Plus::Allowed) &&
         record_range(begin, cursor, param.default_value,
                      "a generic parameter's default");
}

// Ends before the body's `{`, before `;`, or at the end of the input.
bool Parser::parse_where_clause(Cursor& cursor, TokenRange* predicates) {
  if (!cursor.consume_keyword("where")) return true;
  const Token* begin = cursor.position();
  for (;;) {
    const Token* token = cursor.peek();
    if (token == nullptr || token->is_group(Delimiter::Brace) || token->is_punct(';')) {
      break;
    }
    // `#[cfg(..)] T: Copy`: attributes on a predicate are gated after
    // expansion, so the compiler passes them on.
    if (!parse_outer_attributes(cursor) || !parse_where_predicate(cursor)) return false;
    if (!cursor.consume_punct(',')) break;
  }
  return predicates == nullptr ||
         record_range(begin, cursor, *predicates, "a where clause");
}

// `for<'a> T: Trait<'a>`, `'a: 'b`, `<T as X>::Y: Copy`, and the equality
// `T == U` (or `T = U`), which the compiler parses and refuses after
// expansion.
bool Parser::parse_where_predicate(Cursor& cursor) {
  if (cursor.consume_keyword("for")) {
    if (!cursor.peek_punct('<')) return fail_expected(cursor, "`<` after `for`");
    if (!parse_generic_params(cursor)) return false;
  }
  if (cursor.consume_lifetime()) {
    if (!cursor.consume_lone(':')) {
      return fail_expected(cursor, "`:` after a lifetime in a where clause");
    }
  } else {
    if (!parse_type(cursor, Plus::Forbidden)) return false;
    if (cursor.consume_operator("==") || cursor.consume_lone('=')) {
      return parse_type(cursor, Plus::Allowed);
    }
    if (!cursor.consume_lone(':')) {
      return fail_expected(cursor, "`:` after a type in a where clause");
    }
  }
  return parse_bounds(cursor, Plus::Allowed, false);
}

// Bounds joined by `+`; a trailing `+` is allowed, and with `Plus::Forbidden`
// only one bound is read.
bool Parser::parse_bounds(Cursor& cursor, Plus plus, bool required) {
  if (!starts_bound(cursor)) {
    return required ? fail_expected(cursor, "a trait or lifetime bound") : true;
  }
  for (;;) {
    if (!parse_bound(cursor)) return false;
    if (plus == Plus::Forbidden || !cursor.consume_punct('+')) return true;
    if (!starts_bound(cursor)) return true;
  }
}

// `'a`, `?Sized`, `~const Trait`, `[const] Trait`, `for<'a> Fn(&'a u8)`,
// `(Trait)`, `use<'a, T>`.
bool Parser::parse_bound(Cursor& cursor) {
  NestingLevel level(*this);
  if (!level.within_limit()) return false;
  if (cursor.consume_lifetime()) return true;
  if (is_fragment(cursor.peek_tree())) {
    cursor.advance_past(cursor.peek_tree());
    return true;
  }
  const Token* token = cursor.peek();
  if (token != nullptr && token->is_group(Delimiter::Parenthesis)) {
    cursor.advance_past(token);
    Cursor inner = Cursor::content_of(*token);
    if (!parse_bound(inner)) return false;
    if (!inner.at_end()) return fail_expected(inner, "`)` after a parenthesised bound");
    return true;
  }
  for (;;) {
    if (is_maybe_const(cursor.peek())) {
      cursor.advance_past(cursor.peek());
    } else if (!(cursor.consume_punct('?') || cursor.consume_punct('~') ||
                 cursor.consume_punct('!') || cursor.consume_keyword("const") ||
                 cursor.consume_keyword("async"))) {
      break;
    }
  }
  if (cursor.consume_keyword("for")) {
    if (!cursor.peek_punct('<')) return fail_expected(cursor, "`<` after `for`");
    if (!parse_generic_params(cursor)) return false;
  }
  if (const Token* use = cursor.peek_keyword("use")) {
    const Token* next = cursor.peek_after(use);
    if (next != nullptr && next->is_punct('<')) {
      cursor.advance_past(use);
      return parse_generic_args(cursor);
    }
  }
  return parse_path(cursor);
}

}  // namespace quillon::parse
