// The definition's generic parameters and where clause, recorded as token
// ranges. Bounds, defaults and types are skipped (skip_type.cpp): what the
// parser reads is the parameters' kinds and names and where each part ends.
#include "parse/parser.h"

namespace quillon::parse {

bool Parser::parse_generic_params(Cursor& cursor, Vector<GenericParam>& params) {
  cursor.consume_punct('<');
  for (;;) {
    if (cursor.consume_punct('>')) return true;
    GenericParam param{};
    Attributes dropped;
    if (!parse_outer_attributes(cursor, dropped, "a generic parameter") ||
        !parse_generic_param(cursor, param))
      return false;
    params.push_back(param);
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
  } else {
    const bool is_const = cursor.consume_keyword("const");
    param.kind = is_const ? GenericKind::Const : GenericKind::Type;
    const Token* name = cursor.peek();
    if (name == nullptr || !name->is_ident()) {
      return fail_expected(cursor, is_const ? "a name after `const` in generic parameters"
                                            : "a generic parameter");
    }
    cursor.advance_past(name);
    param.name = TokenRange(name, 1);
    if (is_const && !cursor.peek_lone(':')) {
      return fail_expected(cursor, "`:` after a const parameter");
    }
  }
  if (cursor.consume_lone(':') && !skip_type(cursor, param.bounds)) return false;
  if (!cursor.consume_lone('=')) return true;
  const Token* first = cursor.peek();
  if (first != nullptr && first->is_group(Delimiter::Brace)) {
    // `N = { 1 + 2 }`: a block is the whole default, not a body after it.
    cursor.advance_past(first);
    param.default_value = TokenRange(first, cursor.position());
    return true;
  }
  if (!skip_type(cursor, param.default_value)) return false;
  if (first == nullptr || first >= cursor.position()) {
    return fail_expected(cursor, "a default after `=`");
  }
  return true;
}

// `where T: Copy, 'a: 'b, for<'a> &'a T: Tr<'a>`, and the equality `T == U`
// (or `T = U`), which the compiler parses and refuses after expansion. Ends
// before the body's `{`, before `;`, or at the end of the input.
bool Parser::parse_where_clause(Cursor& cursor, TokenRange& predicates) {
  if (!cursor.consume_keyword("where")) return true;
  const Token* begin = cursor.position();
  for (;;) {
    const Token* token = cursor.peek();
    if (token == nullptr || token->is_group(Delimiter::Brace) || token->is_punct(';')) {
      break;
    }
    // `#[cfg(..)] T: Copy`: attributes on a predicate are gated after
    // expansion, so the compiler passes them on.
    Attributes dropped;
    if (!parse_outer_attributes(cursor, dropped, "a where predicate")) return false;
    TypeTokens bounded;
    TypeTokens bounds;
    const bool lifetime = cursor.consume_lifetime();
    if (!lifetime && !skip_type(cursor, bounded)) return false;
    if (!lifetime && (cursor.consume_operator("==") || cursor.consume_lone('='))) {
      if (!skip_type(cursor, bounds)) return false;
    } else if (cursor.consume_lone(':')) {
      if (!skip_type(cursor, bounds)) return false;
    } else {
      return fail_expected(cursor, lifetime ? "`:` after a lifetime in a where clause"
                                            : "`:` after a type in a where clause");
    }
    if (!cursor.consume_punct(',')) break;
  }
  return record_range(begin, cursor, predicates, "a where clause");
}

}  // namespace quillon::parse
