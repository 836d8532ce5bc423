// Generic parameters and where clauses. Their bounds, defaults and types
// are skipped (skip_type.cpp); what the parser reads is the parameters'
// kinds and names and where each part ends.
#include "parse/parser.h"

namespace quillon::parse {

bool Parser::parse_generic_params(Cursor& cursor) {
  cursor.consume_punct('<');
  for (;;) {
    if (cursor.consume_punct('>')) return true;
    GenericParam param;
    if (!parse_outer_attributes(cursor) || !parse_generic_param(cursor, param))
      return false;
    if (cursor.consume_punct(',')) continue;
    if (cursor.consume_punct('>')) return true;
    return fail_expected(cursor, "`,` or `>` after a generic parameter");
  }
}

// `'a: 'b + 'c`, `T: ?Sized + Into<u8> = u8`, `const N: usize = { 1 + 2 }`.
bool Parser::parse_generic_param(Cursor& cursor, GenericParam& param) {
  const Token* name = cursor.peek();
  if (cursor.consume_lifetime()) {
    param.kind = GenericParam::Kind::Lifetime;
  } else if (cursor.consume_keyword("const")) {
    param.kind = GenericParam::Kind::Const;
    name = cursor.peek();
    if (name == nullptr || !name->is_ident()) {
      return fail_expected(cursor, "a name after `const` in generic parameters");
    }
    cursor.advance_past(name);
    if (!cursor.peek_lone(':'))
      return fail_expected(cursor, "`:` after a const parameter");
  } else if (name != nullptr && name->is_ident()) {
    cursor.advance_past(name);
  } else {
    return fail_expected(cursor, "a generic parameter");
  }
  param.name = name;
  if (cursor.consume_lone(':') && !skip_type(cursor, param.bounds)) return false;
  if (!cursor.consume_lone('=')) return true;
  const Token* first = cursor.peek();
  if (first != nullptr && first->is_group(Delimiter::Brace)) {
    // `N = { 1 + 2 }`: a block is the whole default, not a body after it.
    cursor.advance_past(first);
    param.default_value = TypeTokens(first, cursor.position());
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
bool Parser::parse_where_clause(Cursor& cursor) {
  if (!cursor.consume_keyword("where")) return true;
  for (;;) {
    const Token* token = cursor.peek();
    if (token == nullptr || token->is_group(Delimiter::Brace) || token->is_punct(';')) {
      return true;
    }
    // `#[cfg(..)] T: Copy`: attributes on a predicate are gated after
    // expansion, so the compiler passes them on.
    if (!parse_outer_attributes(cursor)) return false;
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
    if (!cursor.consume_punct(',')) return true;
  }
}

}  // namespace quillon::parse
