// Types, bounds and generic parameters' defaults, found by skipping them.
//
// The derive copies a type without looking inside it, and the compiler has
// parsed it before the derive runs, so only its end matters. That end is the
// first `,`, `;`, `=` or lone `:` outside angle brackets, an unmatched `>`
// (the one closing a parameter list), a braced group that is no macro's body
// (the body after a where clause), a word after a word that takes none
// (`u8 b`), or the end of the enclosing group.
// Parentheses and brackets arrive as groups and are stepped over whole;
// `<` and `>` arrive as single characters and are counted, except the `>`
// of `->`. One loop over one level of trees, so nesting costs no stack.
#include "parse/parser.h"

namespace quillon::parse {
namespace {

// The second character of `::` or `->` after `token`, or null. The two
// must be neighbours in one level: a character inside a fragment's
// invisible group pairs with none outside it, and stepping past it would
// leave the cursor, and the type, inside the group.
const Token* joined_pair(const Cursor& cursor, const Token& token) {
  if (token.spacing() != Spacing::Joint) return nullptr;
  const Token* next = cursor.peek_after(&token);
  if (next != &token + 1) return nullptr;
  const bool pair = (token.is_punct(':') && next->is_punct(':')) ||
                    (token.is_punct('-') && next->is_punct('>'));
  return pair ? next : nullptr;
}

// Words that a type continues after with another word: `dyn Tr`, `&mut T`,
// `*const T`, `unsafe extern "C" fn`, `impl Tr`, `~const Tr`, `&pin mut T`,
// `async Fn()`. After any other word (`u8 u8`, `u8 b`) the type has ended.
bool continues_with_a_word(const Token& word) {
  for (const StringView modifier :
       {"dyn", "impl", "mut", "const", "unsafe", "extern", "async", "pin", "for"}) {
    if (word.is_ident(modifier)) return true;
  }
  return false;
}

}  // namespace

bool Parser::skip_to_stop(Cursor& cursor, Stops stops) {
  std::size_t open_angles = 0;
  bool after_bang = false;
  // The word just stepped over, unless it names a lifetime (`'a T`).
  const Token* last_word = nullptr;
  bool after_quote = false;
  while (const Token* tree = cursor.peek_tree()) {
    if (const Token* pair = tree->is_punct() ? joined_pair(cursor, *tree) : nullptr) {
      cursor.advance_past(pair);
      after_bang = after_quote = false;
      last_word = nullptr;
      continue;
    }
    if (tree->is_punct('<')) {
      ++open_angles;
    } else if (tree->is_punct('>')) {
      if (open_angles == 0) return true;
      --open_angles;
    } else if (open_angles == 0 && stops == Stops::AfterItem) {
      const bool word_after_word =
          tree->is_ident() && last_word != nullptr && !continues_with_a_word(*last_word);
      const bool ends = tree->is_punct(',') || tree->is_punct(';') ||
                        tree->is_punct('=') || tree->is_punct(':') ||
                        (tree->is_group(Delimiter::Brace) && !after_bang) ||
                        word_after_word;
      if (ends) return true;
    }
    after_bang = tree->is_punct('!');
    last_word = tree->is_ident() && !after_quote ? tree : nullptr;
    after_quote = tree->is_punct('\'');
    cursor.advance_past(tree);
  }
  if (open_angles != 0) return fail_expected(cursor, "`>` to close a `<`");
  return true;
}

bool Parser::skip_type(Cursor& cursor, TypeTokens& type) {
  const Token* begin = cursor.position();
  if (!skip_to_stop(cursor, Stops::AfterItem)) return false;
  return record_range(begin, cursor, type, "a type");
}

bool Parser::skip_angle_brackets(Cursor& cursor) {
  cursor.consume_punct('<');
  if (!skip_to_stop(cursor, Stops::ClosingAngle)) return false;
  if (!cursor.consume_punct('>')) return fail_expected(cursor, "`>` to close a `<`");
  return true;
}

bool Parser::parse_field_type(Cursor& cursor, TypeTokens& type) {
  // The first token, read through invisible groups: none inside the range
  // means the type is missing, whatever empty fragments stand there.
  const Token* first = cursor.peek();
  if (first != nullptr && first->is_literal()) return fail_expected(cursor, "a type");
  if (!skip_type(cursor, type)) return false;
  if (first == nullptr || first >= cursor.position()) {
    return fail_expected(cursor, "a type");
  }
  return true;
}

}  // namespace quillon::parse
