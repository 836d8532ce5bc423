// The derive's helper attribute on the definition, `#[quillon(crate =
// "path")]`: the path the output names the runtime crate by, for a crate
// that renames its dependency or reaches the runtime through another crate.
// The compiler takes any tokens in a helper attribute, so its mistakes are
// found here, and each error points at the tokens it is about.
#include "parse/parser.h"

namespace quillon::parse {

bool Parser::parse_quillon_attribute(const Token& pound, const Token& brackets,
                                     Vector<Token>& runtime_path) {
  Cursor attribute = Cursor::content_of(brackets);
  attribute.advance_past(attribute.peek());  // `quillon`
  const Token* list = attribute.peek();
  if (list == nullptr || !list->is_group(Delimiter::Parenthesis) ||
      attribute.peek_after(list) != nullptr) {
    return fail_at(pound, brackets, "expected `#[quillon(crate = \"path\")]`");
  }
  // Empty, it says nothing, as `#[quillon()]` from a macro with no options.
  Cursor cursor = Cursor::content_of(*list);
  while (const Token* key = cursor.peek()) {
    if (!key->is_ident("crate")) {
      if (!key->is_ident()) {
        return fail_expected_at(*key, *key, cursor, key,
                                "`crate = \"path\"` in `#[quillon(...)]`");
      }
      return fail_at(*key, *key,
                     "unknown key " + describe(cursor, key) +
                         " in `#[quillon(...)]`: the one key is `crate = \"path\"`");
    }
    if (!runtime_path.empty()) {
      return fail_at(*key, *key, "`crate` is given twice: the runtime has one path");
    }
    cursor.advance_past(key);
    const Token* equals = cursor.peek_lone('=');
    if (equals == nullptr) {
      const Token* found = cursor.peek();
      return fail_expected_at(*key, found != nullptr ? *found : *key, cursor, found,
                              "`= \"path\"` after `crate`");
    }
    cursor.advance_past(equals);
    if (!parse_runtime_path(cursor, *key, runtime_path)) return false;
    const Token* separator = cursor.peek();
    if (separator != nullptr && !cursor.consume_punct(',')) {
      return fail_expected_at(*separator, *separator, cursor, separator,
                              "`,` or `)` after `crate = \"...\"`");
    }
  }
  return true;
}

}  // namespace quillon::parse
