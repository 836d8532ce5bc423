// The path in `#[quillon(crate = "path")]`: a path as a `use` declaration
// writes one, of ASCII identifiers (raw ones too) separated by `::`, with an
// optional leading `::`; `crate`, `self` and `super` may begin it, and
// `super` may follow them. Each identifier becomes a token whose text points
// into the string and which carries the string's span, so the compiler
// resolves the path, and reports a path that names nothing, at the string.
#include "parse/parser.h"
#include "parse/reserved_words.h"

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

// Whether a `::` starts at `at`.
bool separator_at(StringView text, std::size_t at) {
  return at + 1 < text.size() && text[at] == ':' && text[at + 1] == ':';
}

bool continues_identifier(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_' ||
         (ch >= '0' && ch <= '9');
}

// The end of the identifier at `at`, `r#` included, or `at` when none
// starts there.
std::size_t identifier_end(StringView text, std::size_t at) {
  std::size_t start = at;
  if (start + 1 < text.size() && text[start] == 'r' && text[start + 1] == '#') start += 2;
  if (start == text.size() || (text[start] >= '0' && text[start] <= '9')) return at;
  std::size_t end = start;
  while (end < text.size() && continues_identifier(text[end])) ++end;
  return end == start ? at : end;
}

String keyword_message(StringView keyword) {
  String message = "`";
  message.append(keyword).append("` is a keyword: write it `r#").append(keyword);
  return quillon::move(message.append("` in the path after `crate =`"));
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
    return fail_expected_at(key, value != nullptr ? *value : key, cursor, value,
                            "the runtime's path as a string after `crate =`, such as "
                            "`\"my_lib::quillon\"`");
  }
  cursor.advance_past(value);
  constexpr StringView a_path =
      "a path such as `\"my_lib::quillon\"` after `crate =`: identifiers separated by "
      "`::`";
  const SpanId span = value->span();
  std::size_t at = skip_path_space(text, 0);
  // Whether every segment so far is `self` or `super`, which `super` may
  // follow; a path without a leading `::` may begin with any of the three.
  bool relative = !separator_at(text, at);
  for (bool first = true;; first = false) {
    if (separator_at(text, at)) {
      append_path_separator(path, span);
      at = skip_path_space(text, at + 2);
    } else if (!first) {
      return fail_expected_at(*value, *value, cursor, value, a_path);
    }
    const std::size_t end = identifier_end(text, at);
    const Token segment = Token::ident(text.substr(at, end - at), span);
    const bool raw = segment.unraw_text().size() != end - at;
    switch (end == at ? SegmentWord::Never : segment_word(segment.unraw_text())) {
      case SegmentWord::Name:
        relative = false;
        break;
      case SegmentWord::Begins:
        if (raw || !relative || (!first && !segment.is_ident("super"))) {
          return fail_expected_at(*value, *value, cursor, value, a_path);
        }
        relative = !segment.is_ident("crate");
        break;
      case SegmentWord::Keyword:
        relative = false;
        if (raw) break;
        return fail_at(*value, *value, keyword_message(segment.unraw_text()));
      case SegmentWord::Never:
        return fail_expected_at(*value, *value, cursor, value, a_path);
    }
    path.push_back(segment);
    at = skip_path_space(text, end);
    if (at == text.size()) return true;
  }
}

}  // namespace quillon::parse
