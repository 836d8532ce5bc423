// The path in `#[quillon(crate = "path")]`: a path as a `use` declaration
// writes one, of ASCII identifiers (raw ones too) separated by `::`, with an
// optional leading `::`; `crate`, `self` and `super` may begin it, and
// `super` may follow them. Each identifier becomes a token whose text points
// into the string and which carries the string's span, so the compiler
// resolves the path, and reports a path that names nothing, at the string.
#include "parse/parser.h"

namespace quillon::parse {
namespace {

// The text between the quotes of `"..."`, `r"..."` or `r#"..."#`, or false
// for any other literal: a byte or C string, a character, a number, a
// string with a suffix. An escape stays in the text, which is then no path.
bool string_content(StringView literal, StringView& content) {
  std::size_t hashes = 0;
  std::size_t open = 0;
  if (literal.starts_with("r")) {
    open = 1;
    while (open < literal.size() && literal[open] == '#') ++open;
    hashes = open - 1;
  }
  if (open >= literal.size() || literal[open] != '"') return false;
  const std::size_t close = literal.size() - hashes - 1;
  if (close <= open || literal[close] != '"') return false;
  for (std::size_t at = close + 1; at < literal.size(); ++at) {
    if (literal[at] != '#') return false;
  }
  content = literal.substr(open + 1, close - open - 1);
  return true;
}

// Spaces between the tokens of a path, which the compiler would skip too.
std::size_t skip_path_space(StringView text, std::size_t at) {
  while (at < text.size() &&
         (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) {
    ++at;
  }
  return at;
}

bool starts_identifier(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_';
}

bool continues_identifier(char ch) {
  return starts_identifier(ch) || (ch >= '0' && ch <= '9');
}

// The end of the identifier at `at`, `r#` included, or `at` when none
// starts there.
std::size_t identifier_end(StringView text, std::size_t at) {
  std::size_t end = at;
  if (text.substr(at).starts_with("r#")) end += 2;
  if (end >= text.size() || !starts_identifier(text[end])) return at;
  while (end < text.size() && continues_identifier(text[end])) ++end;
  return end;
}

// The words no path segment can be, raw or not, but for `crate`, `self`
// and `super` where they begin a path.
bool is_special_segment(StringView word) {
  return word == "crate" || word == "self" || word == "super" || word == "Self" ||
         word == "_";
}

// The other keywords of the editions from 2018 on, which a segment writes
// as a raw identifier (`r#fn`). `gen`, a keyword only from 2024, is left to
// the compiler, which knows the edition.
bool is_keyword(StringView word) {
  constexpr StringView words[] = {
      "abstract", "as",      "async",  "await",   "become",   "box",    "break", "const",
      "continue", "do",      "dyn",    "else",    "enum",     "extern", "false", "final",
      "fn",       "for",     "if",     "impl",    "in",       "let",    "loop",  "macro",
      "match",    "mod",     "move",   "mut",     "override", "priv",   "pub",   "ref",
      "return",   "static",  "struct", "trait",   "true",     "try",    "type",  "typeof",
      "unsafe",   "unsized", "use",    "virtual", "where",    "while",  "yield"};
  for (const StringView keyword : words) {
    if (word == keyword) return true;
  }
  return false;
}

String not_a_path(const Cursor& cursor, const Token& literal) {
  return "expected a path such as `\"my_lib::quillon\"` after `crate =`: identifiers "
         "separated by `::`, found " +
         describe(cursor, &literal);
}

void append_path_separator(Vector<Token>& path, SpanId span) {
  path.push_back(Token::punct(':', Spacing::Joint, span));
  path.push_back(Token::punct(':', Spacing::Alone, span));
}

}  // namespace

bool Parser::parse_runtime_path(Cursor& cursor, const Token& key, Vector<Token>& path) {
  const Token* value = cursor.peek();
  StringView text;
  if (value == nullptr || !value->is_literal() || !string_content(value->text(), text)) {
    return fail_at(key, value != nullptr ? *value : key,
                   "expected the runtime's path as a string after `crate =`, such as "
                   "`\"my_lib::quillon\"`, found " +
                       describe(cursor, value));
  }
  cursor.advance_past(value);
  const Token& literal = *value;
  const SpanId span = literal.span();
  std::size_t at = skip_path_space(text, 0);
  const bool leading_separator = text.substr(at).starts_with("::");
  if (leading_separator) {
    append_path_separator(path, span);
    at = skip_path_space(text, at + 2);
  }
  // Whether every segment so far is `self` or `super`, which `super` may
  // follow; `crate`, `self` and `super` may also stand first.
  bool relative = !leading_separator;
  for (bool first = true;; first = false) {
    const std::size_t end = identifier_end(text, at);
    if (end == at) return fail_at(literal, literal, not_a_path(cursor, literal));
    const StringView segment = text.substr(at, end - at);
    const bool raw = segment.starts_with("r#");
    const StringView word = raw ? segment.substr(2) : segment;
    if (is_special_segment(word)) {
      const bool begins = word == "super" || (first && word != "Self" && word != "_");
      if (raw || !relative || !begins) {
        return fail_at(literal, literal, not_a_path(cursor, literal));
      }
      relative = word != "crate";
    } else if (!raw && is_keyword(word)) {
      String message = "`";
      message.append(word).append("` is a keyword: write it `r#").append(word);
      return fail_at(literal, literal,
                     quillon::move(message.append("` in the path after `crate =`")));
    } else {
      relative = false;
    }
    path.push_back(Token::ident(segment, span));
    at = skip_path_space(text, end);
    if (at == text.size()) return true;
    if (!text.substr(at).starts_with("::")) {
      return fail_at(literal, literal, not_a_path(cursor, literal));
    }
    append_path_separator(path, span);
    at = skip_path_space(text, at + 2);
  }
}

}  // namespace quillon::parse
