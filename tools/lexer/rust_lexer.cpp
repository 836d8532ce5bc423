/*
 * Turns Rust source text into a flat token vector in one forward pass, with a group stored as an
 * entry that carries the size of the content after it. The source is checked as a whole first;
 * then skipping trivia alternates with lex_token, which picks a handler by the first character. A
 * handler pushes its tokens, records their location through span_at and moves pos_ past what it
 * consumed, and the next round starts there. Problems travel as a thrown LexFailure with a byte
 * offset, which run turns into a LexError with line and column. Groups still open at the end are
 * an error too.
 */
#include "rust_lexer.h"

#include <array>
#include <limits>
#include <utility>

#include "char_classes.h"
#include "doc_comment.h"
#include "lex_failure.h"
#include "literal_scanner.h"
#include "source_locator.h"
#include "trivia.h"
#include "utf8.h"

namespace quillon::lexer {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Names refused after `r#`: `r#self` fails in lex_raw_ident, while `r#type` passes.
constexpr std::array<std::string_view, 5> kNotRawIdentifiers = {"_", "crate", "self",
                                                                "super", "Self"};

std::string location_text(Location location) {
  return std::to_string(location.line) + ":" + std::to_string(location.column);
}

// A shebang line is only one when what follows `#!` is not `[` (an inner
// attribute), comments and whitespace aside.
std::size_t skip_shebang(std::string_view source, std::size_t at) {
  if (source.substr(at, 2) != "#!") return at;
  const std::size_t next = skip_trivia(source, at + 2).offset;
  if (next < source.size() && source[next] == '[') return at;
  const std::size_t newline = source.find('\n', at);
  // Stops on the newline rather than past it; the trivia skipping that follows consumes it.
  // Without a newline the whole source is the shebang line.
  return newline == std::string_view::npos ? source.size() : newline;
}

class Lexer {
 public:
  explicit Lexer(std::string_view source) : source_(source), locator_(source) {
    // Occupies index 0, so the handles that span_at gives out start at 1.
    out_.locations.push_back({});  // the call site
  }

  // Meant for one call per Lexer, since success moves out_ away.
  std::variant<Lexed, LexError> run() {
    try {
      lex_all();
    } catch (LexFailure& failure) {
      return LexError{locator_.locate(failure.offset), std::move(failure.message)};
    }
    if (!open_.empty()) {
      // The innermost open group is the one reported: for `( [` that is the `[`.
      const OpenGroup& group = open_.back();
      return LexError{
          span_location(group.entry),
          std::string("unclosed delimiter `") + opening_char(group.delimiter) + "`"};
    }
    return std::move(out_);
  }

 private:
  struct OpenGroup {
    // An index into out_.tokens, not a pointer, because the vector may reallocate while the group
    // is open.
    std::size_t entry;
    Delimiter delimiter;
  };

  void lex_all() {
    // Must come before any decoding: decode_at reads continuation bytes without checking that they
    // exist.
    if (auto invalid = find_invalid_utf8(source_)) {
      throw LexFailure{*invalid, "stream did not contain valid UTF-8"};
    }
    // Lines and columns are 32-bit, and a source below this limit cannot make them wrap.
    if (source_.size() >= std::numeric_limits<std::uint32_t>::max()) {
      throw LexFailure{0, "source too large"};
    }
    if (source_.starts_with(kByteOrderMark)) pos_ = kByteOrderMark.size();
    pos_ = skip_shebang(source_, pos_);
    for (;;) {
      const TriviaEnd trivia = skip_trivia(source_, pos_);
      if (trivia.unterminated_comment != std::string_view::npos) {
        throw LexFailure{trivia.unterminated_comment, "unterminated block comment"};
      }
      pos_ = trivia.offset;
      if (pos_ >= source_.size()) break;
      // Has to advance pos_ or throw, otherwise this loop would not end.
      lex_token();
    }
  }

  Location span_location(std::size_t entry) const {
    return out_.locations[out_.tokens[entry].span()];
  }

  // Adds a location and returns its index as the handle. Tokens that should share a span must
  // share one returned handle, as push_doc does.
  SpanId span_at(std::size_t offset) {
    out_.locations.push_back(locator_.locate(offset));
    return static_cast<SpanId>(out_.locations.size() - 1);
  }

  // Reading past the end gives `\0`, so lookahead needs no bounds check of its own. A NUL byte in
  // the source looks the same; compare with source_.size() where that matters.
  char byte_at(std::size_t offset) const {
    return offset < source_.size() ? source_[offset] : '\0';
  }

  char32_t char_at(std::size_t offset) const {
    return offset < source_.size() ? decode_at(source_, offset).value : 0;
  }

  // Unlike char_at, needs an offset inside the source, on a character boundary.
  std::size_t char_end(std::size_t offset) const {
    return offset + decode_at(source_, offset).size;
  }

  void lex_token() {
    const std::size_t start = pos_;
    const char32_t c = char_at(start);
    switch (c) {
      case '/':
        if (byte_at(start + 1) == '/') return lex_line_doc_comment(start);
        if (byte_at(start + 1) == '*') return lex_block_doc_comment(start);
        return lex_punct(start);
      case '(':
        return open_group(start, Delimiter::Parenthesis);
      case '[':
        return open_group(start, Delimiter::Bracket);
      case '{':
        return open_group(start, Delimiter::Brace);
      case ')':
      case ']':
      case '}':
        return close_group(start, char(c));
      case '\'':
        return lex_quote(start);
      case '"':
        return lex_literal(start, scan_quoted(source_, start, QuotedKind::Str));
      case 'r':
      case 'b':
      case 'c':
        // On false nothing has been pushed and pos_ is unchanged, so a word such as `break` is
        // lexed afresh as an identifier.
        if (lex_prefixed(start, char(c))) return;
        return lex_ident(start);
      default:
        break;
    }
    if (is_digit(c)) return lex_literal(start, scan_number(source_, start));
    if (is_ident_start(c)) return lex_ident(start);
    if (is_punct_char(c)) return lex_punct(start);
    const std::size_t size = decode_at(source_, start).size;
    throw LexFailure{
        start, "unknown start of token: " + std::string(source_.substr(start, size))};
  }

  // Raw identifiers and literals with a prefix (`r"`, `b'`, `br#"`, `c"` ...).
  bool lex_prefixed(std::size_t start, char prefix) {
    const char next = byte_at(start + 1);
    const bool raw_follows =
        next == 'r' && (byte_at(start + 2) == '"' || byte_at(start + 2) == '#');
    if (prefix == 'r') {
      // Tested before the raw string case because both begin with `r#`: `r#type` is an identifier,
      // `r#"text"#` a string.
      if (next == '#' && start + 2 < source_.size() &&
          is_ident_start(char_at(start + 2))) {
        lex_raw_ident(start);
        return true;
      }
      if (next != '#' && next != '"') return false;
      lex_literal(start, scan_raw(source_, start + 1, QuotedKind::Str));
      return true;
    }
    const QuotedKind string_kind = prefix == 'b' ? QuotedKind::ByteStr : QuotedKind::CStr;
    if (next == '"') {
      lex_literal(start, scan_quoted(source_, start + 1, string_kind));
    } else if (prefix == 'b' && next == '\'') {
      lex_literal(start, scan_quoted(source_, start + 1, QuotedKind::Byte));
    } else if (raw_follows) {
      lex_literal(start, scan_raw(source_, start + 2, string_kind));
    } else {
      return false;
    }
    return true;
  }

  void lex_raw_ident(std::size_t start) {
    const std::size_t end = scan_ident_continue(source_, char_end(start + 2));
    // The name without `r#`: for `r#self` at 0, end is 6 and the slice is 4 bytes from 2. The
    // token itself keeps the `r#`.
    const std::string_view name = source_.substr(start + 2, end - start - 2);
    for (std::string_view reserved : kNotRawIdentifiers) {
      if (name == reserved) {
        throw LexFailure{start, "`" + std::string(name) + "` cannot be a raw identifier"};
      }
    }
    push_ident(start, end);
  }

  void lex_ident(std::size_t start) {
    const std::size_t end = scan_ident_continue(source_, char_end(start));
    const char next = byte_at(end);
    // An identifier directly touching one of these reads as a literal prefix, so `foo"x"` is an
    // error while `foo "x"` is two tokens.
    if (next == '#' || next == '"' || next == '\'') {
      throw LexFailure{
          start,
          "prefix `" + std::string(source_.substr(start, end - start)) + "` is unknown"};
    }
    push_ident(start, end);
  }

  void push_ident(std::size_t start, std::size_t end) {
    out_.tokens.push_back(
        Token::ident(source_.substr(start, end - start), span_at(start)));
    pos_ = end;
  }

  // `'` starts a character literal or a lifetime: `'a'` against `'a`.
  void lex_quote(std::size_t start) {
    const std::size_t first_at = start + 1;
    const char32_t first = char_at(first_at);
    // The bounds test must come first, as char_end decodes at first_at. `'a'` fails the second
    // test and `'\n'` the third, so both go to scan_quoted.
    const bool maybe_lifetime = first_at < source_.size() &&
                                char_at(char_end(first_at)) != '\'' &&
                                (is_ident_start(first) || is_digit(first));
    if (!maybe_lifetime) {
      return lex_literal(start, scan_quoted(source_, start, QuotedKind::Char));
    }
    std::size_t end;
    if (first == 'r' && byte_at(first_at + 1) == '#' &&
        is_ident_start(char_at(first_at + 2))) {
      end = scan_ident_continue(source_, char_end(first_at + 2));
    } else {
      end = scan_ident_continue(source_, char_end(first_at));
      // A quote after a longer run, as in `'ab'`, means a character literal was intended, so
      // scan_quoted judges it.
      if (byte_at(end) == '\'') {
        return lex_literal(start, scan_quoted(source_, start, QuotedKind::Char));
      }
      if (is_digit(first))
        throw LexFailure{start, "lifetimes cannot start with a number"};
    }
    // A lifetime becomes two tokens: `'a` gives a Joint `'` and the identifier `a`, each with its
    // own span.
    out_.tokens.push_back(Token::punct('\'', Spacing::Joint, span_at(start)));
    push_ident(first_at, end);
  }

  void lex_literal(std::size_t start, std::size_t end) {
    std::string_view text = source_.substr(start, end - start);
    const SpanId span = span_at(start);
    // Text normally views the source; only a literal containing a CR needs a rewritten copy, which
    // out_ then owns.
    if (text.find('\r') != std::string_view::npos)
      text = own(without_carriage_returns(text));
    out_.tokens.push_back(Token::literal(text, span));
    pos_ = end;
  }

  static std::string without_carriage_returns(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Drops a CR only when an LF follows, so CR LF becomes LF and a lone CR stays.
      if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
        out += text[i];
    }
    return out;
  }

  std::string_view own(std::string text) {
    // Held by pointer so that the string object stays put when the vector grows; a short string
    // may keep its characters inside the object, and moving it would leave the view dangling.
    out_.owned_text.push_back(std::make_unique<std::string>(std::move(text)));
    return *out_.owned_text.back();
  }

  // Joint when the next character is punctuation too; a comment counts as
  // whitespace.
  void lex_punct(std::size_t start) {
    const std::size_t next = start + 1;
    const char after = byte_at(next);
    // In `=>` followed by a space, `=` is Joint and `>` is Alone; in `+// note` the `+` is Alone.
    const bool next_is_punct =
        next < source_.size() && is_punct_char(char32_t(after)) &&
        !(after == '/' && (byte_at(next + 1) == '/' || byte_at(next + 1) == '*'));
    out_.tokens.push_back(Token::punct(
        source_[start], next_is_punct ? Spacing::Joint : Spacing::Alone, span_at(start)));
    pos_ = next;
  }

  void lex_line_doc_comment(std::size_t start) {
    const DocStyle style = line_comment_style(source_, start);
    if (style == DocStyle::None) return lex_punct(start);  // not reached: trivia
    const std::size_t newline = source_.find('\n', start);
    const bool ends_at_newline = newline != std::string_view::npos;
    std::size_t end = ends_at_newline ? newline : source_.size();
    // Set before the CR is trimmed, so lexing resumes at the newline and not on the CR.
    pos_ = end;
    // The CR of a CRLF ends the line; one last in the file is a bare CR.
    if (ends_at_newline && end > start + 3 && source_[end - 1] == '\r') --end;
    push_doc(start, style, start + 3, end);
  }

  void lex_block_doc_comment(std::size_t start) {
    const DocStyle style = block_comment_style(source_, start);
    if (style == DocStyle::None) return lex_punct(start);  // not reached: trivia
    const std::size_t end = block_comment_end(source_, start);
    if (end == std::string_view::npos) {
      throw LexFailure{start, "unterminated block doc-comment"};
    }
    pos_ = end;
    push_doc(start, style, start + 3, end - 2);
  }

  // `#[doc = "..."]`, or `#![doc = "..."]` for an inner doc comment, all with
  // the comment's span.
  void push_doc(std::size_t start, DocStyle style, std::size_t text_start,
                std::size_t text_end) {
    const std::string_view text = source_.substr(text_start, text_end - text_start);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) {
        throw LexFailure{text_start + i, "bare CR not allowed in doc-comment"};
      }
    }
    const SpanId span = span_at(start);
    out_.tokens.push_back(Token::punct('#', Spacing::Alone, span));
    if (style == DocStyle::Inner)
      out_.tokens.push_back(Token::punct('!', Spacing::Alone, span));
    // The 3 counts the tokens pushed next (`doc`, `=` and the literal) and must change along with
    // them.
    out_.tokens.push_back(Token::group(Delimiter::Bracket, 3, span));
    out_.tokens.push_back(Token::ident("doc", span));
    out_.tokens.push_back(Token::punct('=', Spacing::Alone, span));
    out_.tokens.push_back(Token::literal(own(doc_literal(text)), span));
  }

  void open_group(std::size_t start, Delimiter delimiter) {
    // Records the index the entry is about to get, so this goes before the push. The size 0 is a
    // placeholder until close_group fills it in.
    open_.push_back({out_.tokens.size(), delimiter});
    out_.tokens.push_back(Token::group(delimiter, 0, span_at(start)));
    pos_ = start + 1;
  }

  void close_group(std::size_t start, char closing) {
    if (open_.empty()) {
      throw LexFailure{start,
                       std::string("unexpected closing delimiter: `") + closing + "`"};
    }
    const OpenGroup group = open_.back();
    if (closing_char(group.delimiter) != closing) {
      throw LexFailure{
          start, std::string("mismatched closing delimiter: `") + closing + "` (the `" +
                     opening_char(group.delimiter) + "` opened at " +
                     location_text(span_location(group.entry)) + " is still open)"};
    }
    open_.pop_back();
    Token& entry = out_.tokens[group.entry];
    // Counts nested tokens as well; closing delimiters produce none. For `(a [b])` the inner group
    // is entry 2 of 4 tokens, size 1, and the outer is entry 0, size 4 - 0 - 1 = 3.
    const auto content_size =
        static_cast<std::uint32_t>(out_.tokens.size() - group.entry - 1);
    entry = Token::group(group.delimiter, content_size, entry.span());
    pos_ = start + 1;
  }

  std::string_view source_;
  // Offset of the first byte not yet consumed; between tokens it lies on a character boundary.
  std::size_t pos_ = 0;
  SourceLocator locator_;
  Lexed out_;
  // A stack with the innermost group last; a closing delimiter may only match that one.
  std::vector<OpenGroup> open_;
};

}  // namespace

// The Lexer is a temporary, but the returned tokens still view `source`, which the caller has to
// keep alive.
std::variant<Lexed, LexError> lex(std::string_view source) { return Lexer(source).run(); }

}  // namespace quillon::lexer
