/*
 * Builds the parser's error messages and keeps the first one reported. Each `fail` function
 * returns false, so a parsing method can report and give up in one `return`. The "expected, found"
 * variants word their message through `describe` and end in `fail` or `fail_at`, which store it
 * only while no message is set. After a false result, `take_error` hands the stored error out.
 */
#include "parse/parser.h"

namespace quillon::parse {
namespace {

// Long literals are cut so that a message stays one readable line.
constexpr std::size_t max_quoted_text = 40;

// "expected «expected», found «found»".
String expected_found(const Cursor& cursor, const Token* found, StringView expected) {
  String message = "expected ";
  message.append(expected).append(", found ").append(describe(cursor, found));
  return message;
}

// A text of 40 characters is quoted whole; one of 41 becomes its first 40 and `...`.
String quoted(StringView text) {
  String out = "`";
  if (text.size() > max_quoted_text) {
    out.append(text.substr(0, max_quoted_text)).append("...");
  } else {
    out.append(text);
  }
  return out += '`';
}

}  // namespace

// A null token means the level has ended, so what was found is its closing delimiter: `}` inside
// braces, or the end of input at the top level.
String describe(const Cursor& cursor, const Token* token) {
  if (token == nullptr) {
    const char closing = cursor.closing();
    if (closing == '\0') return "end of input";
    return quoted(StringView(&closing, 1));
  }
  switch (token->kind()) {
    case TokenKind::Ident:
    case TokenKind::Literal:
    case TokenKind::Punct: {
      String text;
      append_token_text(text, *token);
      return quoted(text);
    }
    case TokenKind::Group: {
      const char ch = opening_char(token->delimiter());
      if (ch == '\0') return "an invisible group";
      return quoted(StringView(&ch, 1));
    }
  }
  return "a token";
}

// Moves the error out, so it is to be called once, after parsing has failed.
ParseError Parser::take_error() { return quillon::move(error_); }

// An empty message counts as no error yet, so a failure needs some text to be kept.
bool Parser::fail(String message) {
  if (error_.message.empty()) error_.message = quillon::move(message);
  return false;
}

// Also records the spans of `first` and `last` and marks the error as located, which `fail` leaves
// unset.
bool Parser::fail_at(const Token& first, const Token& last, String message) {
  if (!error_.message.empty()) return false;
  error_ = ParseError{quillon::move(message), true, first.span(), last.span()};
  return false;
}

bool Parser::fail_expected(const Cursor& cursor, StringView expected) {
  return fail_expected(cursor, cursor.peek(), expected);
}

bool Parser::fail_expected(const Cursor& cursor, const char* expected) {
  return fail_expected(cursor, cursor.peek(), StringView(expected));
}

// `found` is passed separately for callers whose cursor still stands before the offending token,
// as on the `#` when `[` is missing after it.
bool Parser::fail_expected(const Cursor& cursor, const Token* found,
                           StringView expected) {
  return fail(expected_found(cursor, found, expected));
}

bool Parser::fail_expected_at(const Token& first, const Token& last, const Cursor& cursor,
                              const Token* found, StringView expected) {
  return fail_at(first, last, expected_found(cursor, found, expected));
}

}  // namespace quillon::parse
