/*
 * Parses a subset of TOML into a tree of `TomlValue`s and looks values up in it by key. `Parser`
 * is a recursive-descent reader over one cursor, `at_`, with `line_` kept in step by `advance`.
 * `document` takes one header or key-value pair at a time: a header picks the table, `key_value`
 * fills it, and `value` recurses for arrays and inline tables. Failures do not throw; `fail`
 * records the first one in `error_`, and callers return until `document` hands it out. In a table
 * `keys[i]` names `values[i]`, so both lists must grow together.
 */
#include "toml_subset.h"

#include <cstdint>
#include <optional>

namespace quillon::expand {

// The pointer refers into `values`, so it lasts only while this table is alive and unchanged.
// Anything but a table yields null, which lets `find_path` run into a scalar without a check of
// its own.
const TomlValue* TomlValue::find(std::string_view key) const {
  if (kind != Kind::Table) return nullptr;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == key) return &values[i];
  }
  return nullptr;
}

// An empty path gives this value itself. Arrays are not stepped into, so a path that leads on
// through an array of tables ends in null.
const TomlValue* TomlValue::find_path(
    std::initializer_list<std::string_view> path) const {
  const TomlValue* value = this;
  for (std::string_view key : path) {
    value = value->find(key);
    if (value == nullptr) return nullptr;
  }
  return value;
}

namespace {

bool is_bare_key_char(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
         (ch >= '0' && ch <= '9') || ch == '_' || ch == '-';
}

// Covers `-1.5e+3`, `true`, `0xFF` and `07:32:00`; a space, comma or bracket ends the scalar.
bool is_scalar_char(char ch) {
  return is_bare_key_char(ch) || ch == '+' || ch == '.' || ch == ':';
}

// Encodes a code point that `escape` has already limited to 0x10FFFF without surrogates. Example:
// 0xE9 takes two bytes, 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
void append_utf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  std::variant<TomlValue, TomlError> document() {
    TomlValue root;
    root.line = 1;
    // Pairs before the first header land in the root. The pointer survives inserts into its own
    // table, and `header` starts again from the root, so no pointer is used after an outer table
    // has grown.
    TomlValue* table = &root;
    for (;;) {
      skip_blank_lines();
      if (at_end()) break;
      if (peek() == '[') {
        table = header(root);
      } else {
        key_value(*table);
      }
      if (error_) return *error_;
      end_of_line();
      if (error_) return *error_;
    }
    return root;
  }

 private:
  bool at_end() const { return at_ >= text_.size(); }
  // Past the end this gives a zero byte, which stops the loops that look for wanted characters.
  // Loops that run until a given character must test `at_end` as well.
  char peek(std::size_t ahead = 0) const {
    return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0';
  }
  bool starts_with(std::string_view prefix) const {
    return text_.substr(at_).starts_with(prefix);
  }
  // Every move of the cursor passes through here, or `line_` would fall behind. It stops at the
  // end, so `at_` never exceeds the size and `substr(at_)` stays valid.
  void advance(std::size_t count = 1) {
    for (std::size_t i = 0; i < count && !at_end(); ++i) {
      if (text_[at_] == '\n') ++line_;
      ++at_;
    }
  }
  // The first message wins: `dotted_key` adds "expected a key" after a broken quoted key, but the
  // string's own error is kept.
  void fail(std::string message) {
    if (!error_) error_ = TomlError{line_, std::move(message)};
  }

  void skip_spaces() {
    while (peek() == ' ' || peek() == '\t') advance();
  }
  void skip_comment() {
    if (peek() != '#') return;
    while (!at_end() && peek() != '\n') advance();
  }
  // Spaces, comments and line ends, as between the values of an array.
  void skip_blank_lines() {
    for (;;) {
      skip_spaces();
      skip_comment();
      if (peek() == '\n') {
        advance();
      } else if (peek() == '\r' && peek(1) == '\n') {
        advance(2);
      } else {
        return;
      }
    }
  }
  void end_of_line() {
    skip_spaces();
    skip_comment();
    if (at_end()) return;
    if (peek() == '\r') advance();
    if (peek() != '\n') return fail("expected the end of the line");
    advance();
  }

  // `[a.b]` or `[[a.b]]`: the table that the lines after it fill.
  TomlValue* header(TomlValue& root) {
    const bool array = starts_with("[[");
    advance(array ? 2 : 1);
    const std::vector<std::string> path = dotted_key();
    if (error_) return &root;
    skip_spaces();
    if (!starts_with(array ? "]]" : "]")) {
      fail(array ? "expected `]]` to close the table header" : "expected `]`");
      return &root;
    }
    advance(array ? 2 : 1);
    TomlValue* table = &root;
    for (std::size_t i = 0; i + 1 < path.size() && table != nullptr; ++i)
      table = child_table(*table, path[i]);
    if (table == nullptr) return &root;
    if (!array) {
      TomlValue* last = child_table(*table, path.back());
      return last == nullptr ? &root : last;
    }
    // Each `[[a.b]]` appends a fresh table: the first makes the array `b` in `a`, the second finds
    // it and adds another item.
    TomlValue* list = entry(*table, path.back());
    if (list == nullptr) list = &insert(*table, path.back(), TomlValue::Kind::Array);
    if (list->kind != TomlValue::Kind::Array) {
      fail("`" + path.back() + "` is not an array of tables");
      return &root;
    }
    list->items.emplace_back();
    list->items.back().line = line_;
    return &list->items.back();
  }

  // The table at `key` of `table`, made when missing; for an array of
  // tables, its last table.
  TomlValue* child_table(TomlValue& table, const std::string& key) {
    TomlValue* found = entry(table, key);
    if (found == nullptr) return &insert(table, key, TomlValue::Kind::Table);
    // After `[[a]]`, a header `[a.b]` puts `b` into the newest item of `a`.
    if (found->kind == TomlValue::Kind::Array && !found->items.empty() &&
        found->items.back().kind == TomlValue::Kind::Table) {
      return &found->items.back();
    }
    if (found->kind == TomlValue::Kind::Table) return found;
    fail("`" + key + "` is not a table");
    return nullptr;
  }

  static TomlValue* entry(TomlValue& table, std::string_view key) {
    for (std::size_t i = 0; i < table.keys.size(); ++i) {
      if (table.keys[i] == key) return &table.values[i];
    }
    return nullptr;
  }

  TomlValue& insert(TomlValue& table, const std::string& key, TomlValue::Kind kind) {
    table.keys.push_back(key);
    table.values.emplace_back();
    table.values.back().kind = kind;
    table.values.back().line = line_;
    return table.values.back();
  }

  // `a.b = value` into `table`.
  void key_value(TomlValue& table) {
    const std::vector<std::string> path = dotted_key();
    if (error_) return;
    skip_spaces();
    if (peek() != '=') return fail("expected `=` after a key");
    advance();
    skip_spaces();
    TomlValue* target = &table;
    for (std::size_t i = 0; i + 1 < path.size() && target != nullptr; ++i)
      target = child_table(*target, path[i]);
    if (target == nullptr) return;
    if (target->find(path.back()) != nullptr)
      return fail("`" + path.back() + "` is set twice");
    // Parsed into a local first, so a failing value leaves neither a key without a value nor a
    // half-built entry.
    TomlValue parsed = value();
    if (error_) return;
    target->keys.push_back(path.back());
    target->values.push_back(std::move(parsed));
  }

  std::vector<std::string> dotted_key() {
    std::vector<std::string> path;
    for (;;) {
      skip_spaces();
      std::optional<std::string> key = simple_key();
      if (!key) {
        fail("expected a key");
        return path;
      }
      path.push_back(std::move(*key));
      skip_spaces();
      if (peek() != '.') return path;
      advance();
    }
  }

  std::optional<std::string> simple_key() {
    if (peek() == '"' || peek() == '\'') {
      // Without this test three quotes would be read as an empty key followed by a stray quote.
      if (starts_with("\"\"\"") || starts_with("'''")) return std::nullopt;
      std::optional<std::string> text = peek() == '"' ? basic_string() : literal_string();
      return error_ ? std::nullopt : text;
    }
    const std::size_t start = at_;
    while (is_bare_key_char(peek())) advance();
    if (at_ == start) return std::nullopt;
    return std::string(text_.substr(start, at_ - start));
  }

  TomlValue value() {
    TomlValue result;
    result.line = line_;
    const char first = peek();
    if (first == '"' || first == '\'') {
      result.kind = TomlValue::Kind::String;
      std::optional<std::string> text;
      if (starts_with("\"\"\"")) {
        text = multiline_string("\"\"\"", true);
      } else if (starts_with("'''")) {
        text = multiline_string("'''", false);
      } else {
        text = first == '"' ? basic_string() : literal_string();
      }
      if (text) result.text = std::move(*text);
    } else if (first == '[' || first == '{') {
      // 64 open brackets pass and the 65th fails. Siblings do not add up, as `depth_` drops again
      // after each; on failure it is left as it is, since parsing ends.
      if (++depth_ > kMaxDepth) {
        fail("arrays and tables nested too deeply");
        return result;
      }
      advance();
      if (first == '[') {
        result.kind = TomlValue::Kind::Array;
        list(']', [&] { result.items.push_back(value()); });
      } else {
        list('}', [&] { key_value(result); });
      }
      --depth_;
    } else {
      // Numbers, booleans and dates are kept as written, without conversion: `1_000` stays
      // `1_000`.
      result.kind = TomlValue::Kind::Scalar;
      const std::size_t start = at_;
      while (is_scalar_char(peek())) advance();
      // A date and a time may be parted by a space: `1979-05-27 07:32:00`.
      if (at_ - start == 10 && text_[start + 4] == '-' && peek() == ' ' &&
          peek(1) >= '0' && peek(1) <= '9') {
        // The digit required after the space keeps `1979-05-27 # note` from being joined.
        advance();
        while (is_scalar_char(peek())) advance();
      }
      if (at_ == start) fail("expected a value");
      result.text = std::string(text_.substr(start, at_ - start));
    }
    return result;
  }

  // The comma-separated elements of an array or inline table up to `close`,
  // with a trailing comma and (leniently, for inline tables too) line ends
  // and comments between them.
  template <typename Element>
  void list(char close, Element element) {
    // The closing character is taken only at the top of the loop, which also handles an empty list
    // and a trailing comma. At the end of the text `element` fails, so an unclosed list cannot
    // loop for ever.
    for (;;) {
      skip_blank_lines();
      if (peek() == close) return advance();
      element();
      if (error_) return;
      skip_blank_lines();
      if (peek() == ',') {
        advance();
      } else if (peek() != close) {
        return fail(std::string("expected `,` or `") + close + "`");
      }
    }
  }

  std::optional<std::string> literal_string() {
    advance();
    std::string out;
    while (!at_end() && peek() != '\'' && peek() != '\n') {
      out += peek();
      advance();
    }
    if (peek() != '\'') {
      fail("unterminated string");
      return std::nullopt;
    }
    advance();
    return out;
  }

  std::optional<std::string> basic_string() {
    advance();
    std::string out;
    while (!at_end() && peek() != '"' && peek() != '\n') {
      // Escapes are taken whole, so the quote in `\"` does not end the string.
      if (peek() == '\\') {
        if (!escape(out, false)) return std::nullopt;
      } else {
        out += peek();
        advance();
      }
    }
    if (peek() != '"') {
      fail("unterminated string");
      return std::nullopt;
    }
    advance();
    return out;
  }

  std::optional<std::string> multiline_string(std::string_view quotes, bool escapes) {
    advance(3);
    if (peek() == '\n') {
      advance();
    } else if (peek() == '\r' && peek(1) == '\n') {
      advance(2);
    }
    std::string out;
    for (;;) {
      if (at_end()) {
        fail("unterminated string");
        return std::nullopt;
      }
      // Up to two quotes may end the content right before the closing three.
      if (starts_with(quotes) && !text_.substr(at_ + 1).starts_with(quotes)) {
        // With five quotes after `a`, the first two each have at least three more behind them and
        // are kept as content; the last three close.
        advance(3);
        return out;
      }
      if (escapes && peek() == '\\') {
        if (!escape(out, true)) return std::nullopt;
      } else {
        out += peek();
        advance();
      }
    }
  }

  // One escape of a basic string, at its backslash.
  bool escape(std::string& out, bool multiline) {
    advance();
    const char ch = peek();
    const auto simple = std::string_view("btnfr\"\\");
    const auto meaning = std::string_view("\b\t\n\f\r\"\\");
    // The two strings run in parallel: `n` is at index 2 of `simple`, and index 2 of `meaning` is
    // the line feed. At the end of the text `ch` is zero, matches nothing here and fails below.
    if (const std::size_t found = simple.find(ch); found != std::string_view::npos) {
      out += meaning[found];
      advance();
      return true;
    }
    if (ch == 'u' || ch == 'U') {
      const std::size_t digits = ch == 'u' ? 4 : 8;
      advance();
      std::uint32_t code = 0;
      for (std::size_t i = 0; i < digits; ++i) {
        const char d = peek();
        const int v = d >= '0' && d <= '9'   ? d - '0'
                      : d >= 'a' && d <= 'f' ? d - 'a' + 10
                      : d >= 'A' && d <= 'F' ? d - 'A' + 10
                                             : -1;
        if (v < 0) {
          fail("invalid unicode escape");
          return false;
        }
        // Eight hex digits fill exactly 32 bits, so `code` cannot overflow before the range check.
        code = code * 16 + static_cast<std::uint32_t>(v);
        advance();
      }
      if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        fail("invalid unicode escape");
        return false;
      }
      append_utf8(out, code);
      return true;
    }
    // A backslash at a line's end joins it to the next non-blank text.
    std::size_t ahead = 0;
    while (peek(ahead) == ' ' || peek(ahead) == '\t') ++ahead;
    if (multiline &&
        (peek(ahead) == '\n' || (peek(ahead) == '\r' && peek(ahead + 1) == '\n'))) {
      // Takes all following blank lines and indentation too, so `a \`, a line end and an indented
      // `b` give `a b`.
      while (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')
        advance();
      return true;
    }
    fail("invalid escape in a string");
    return false;
  }

  // Deeper values are refused rather than read by ever deeper recursion.
  static constexpr int kMaxDepth = 64;

  // A view, not a copy: the text must outlive the parser.
  std::string_view text_;
  int depth_ = 0;
  std::size_t at_ = 0;
  int line_ = 1;
  std::optional<TomlError> error_;
};

}  // namespace

std::variant<TomlValue, TomlError> parse_toml(std::string_view text) {
  return Parser(text).document();
}

}  // namespace quillon::expand
