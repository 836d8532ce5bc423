/*
 * Turns Rust source text into the flat token lists the parser takes, and the parsed model back
 * into one line a test can compare. Input lexes its own copy of the source and rewrites `$( .. )`;
 * parse_summary parses those tokens, checks that the types point into them, and prints the result.
 * The parsed types are views into the Input's tokens, so the Input must outlive whatever is read
 * from the definition.
 */
#include "parse/parse_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/token_text.h"

namespace quillon::parse_testing {
namespace {

// Rebuilds the trees with each `$` + parenthesised group turned into an
// invisible group: the `$` goes, and every enclosing group's size shrinks.
std::vector<Token> with_invisible_groups(std::span<const Token> in) {
  // A group whose content is still being copied: where its entry stands in the output, and the
  // input index just past its content.
  struct Open {
    std::size_t out_entry;
    std::size_t in_end;
    Delimiter delimiter;
    SpanId span;
  };
  std::vector<Token> out;
  std::vector<Open> open;
  out.reserve(in.size());
  // Runs one step past the last token, so that groups ending at the end of the input are closed
  // too.
  for (std::size_t i = 0;; ++i) {
    while (!open.empty() && open.back().in_end == i) {
      const Open group = open.back();
      open.pop_back();
      // The copied entry still has its old size. In `{ a: $(u8) }` the braces held five entries
      // (`a`, `:`, `$`, the parentheses, `u8`) and now hold four.
      const auto size = static_cast<std::uint32_t>(out.size() - group.out_entry - 1);
      out[group.out_entry] = Token::group(group.delimiter, size, group.span);
    }
    if (i == in.size()) break;
    Delimiter delimiter = in[i].is_group() ? in[i].delimiter() : Delimiter::None;
    if (in[i].is_punct('$') && i + 1 < in.size() &&
        in[i + 1].is_group(Delimiter::Parenthesis)) {
      ++i;
      delimiter = Delimiter::None;
    }
    const Token& token = in[i];
    if (token.is_group()) {
      open.push_back({out.size(), i + 1 + token.content_size(), delimiter, token.span()});
    }
    out.push_back(token);
  }
  return out;
}

// `space` is owed before the next word, not written after the last one; print clears it after
// joined punctuation, so two colons read `::`.
void append_word(std::string& out, std::string_view word, bool& space) {
  if (space) out += ' ';
  out += word;
  space = true;
}

void summarize_fields(std::string& out, const Fields& fields) {
  if (fields.style == FieldsStyle::Unit) return;
  const bool named = fields.style == FieldsStyle::Named;
  out += named ? " {" : " (";
  for (std::size_t i = 0; i < fields.list.size(); ++i) {
    const Field& field = fields.list[i];
    if (named) {
      out += i == 0 ? " " : "; ";
      out.append(field.member.text()).append(": ");
    } else if (i != 0) {
      out += "; ";
    }
    out += print(field.type);
  }
  out += named ? (fields.list.empty() ? "}" : " }") : ")";
}

}  // namespace

// The member copy is lexed, not the argument, so the caller's text may go away. Text that does not
// lex throws, so a typo in a test cannot pass for a parser error.
Input::Input(std::string_view source) : source_(source) {
  auto lexed = lexer::lex(source_);
  if (auto* error = get_if<lexer::LexError>(&lexed)) {
    throw std::invalid_argument("test source does not lex: " + error->message);
  }
  lexed_ = get<lexer::Lexed>(std::move(lexed));
  tokens_ = with_invisible_groups(lexed_.tokens);
}

std::string print(std::span<const Token> tokens) {
  std::string out;
  // The index just past each open group's content, and its closing character; `$` marks an
  // invisible group.
  std::vector<std::pair<std::size_t, char>> closers;
  bool space = false;
  for (std::size_t i = 0;; ++i) {
    while (!closers.empty() && closers.back().first == i) {
      const char close = closers.back().second;
      closers.pop_back();
      if (close == '$') {
        out += " )";
      } else {
        out += ' ';
        out += close;
      }
      space = true;
    }
    if (i == tokens.size()) break;
    const Token& token = tokens[i];
    switch (token.kind()) {
      case TokenKind::Ident:
      case TokenKind::Literal:
        append_word(out, testing::token_text(token), space);
        break;
      case TokenKind::Punct:
        append_word(out, std::string(1, token.punct_char()), space);
        space = token.spacing() == Spacing::Alone;
        break;
      case TokenKind::Group: {
        // Both tables are indexed by the numeric value of Delimiter and must keep the order of its
        // enumerators.
        static constexpr std::string_view open[] = {"(", "{", "[", "$("};
        static constexpr char close[] = {')', '}', ']', '$'};
        const auto d = static_cast<int>(token.delimiter());
        append_word(out, open[d], space);
        closers.emplace_back(i + 1 + token.content_size(), close[d]);
        break;
      }
    }
  }
  return out;
}

std::string summarize(const Definition& definition) {
  std::string out;
  if (const auto* struct_data = get_if<StructData>(&definition.data)) {
    out.append("struct ").append(definition.name.text());
    summarize_fields(out, struct_data->fields);
    if (struct_data->fields.style == FieldsStyle::Unit) out += ';';
  } else if (const auto* enum_data = get_if<EnumData>(&definition.data)) {
    out.append("enum ").append(definition.name.text()).append(" {");
    for (std::size_t i = 0; i < enum_data->variants.size(); ++i) {
      out += i == 0 ? " " : " | ";
      out += enum_data->variants[i].name.text();
      summarize_fields(out, enum_data->variants[i].fields);
    }
    out += enum_data->variants.empty() ? "}" : " }";
  } else {
    out.append("union ").append(definition.name.text());
  }
  return out;
}

std::string parse_summary(std::string_view source) {
  const Input input(source);
  auto parsed = parse_definition(input.tokens());
  if (auto* error = get_if<ParseError>(&parsed)) {
    std::string out = "error:";
    out.append(" ").append(error->message.view());
    return out;
  }
  const Definition& definition = get<Definition>(parsed);
  // Checked before printing; the text lacks the `error: ` prefix, so expect_errors cannot take it
  // for a rejection.
  if (!types_are_input_ranges(definition, input.tokens()))
    return "types outside the input";
  return summarize(definition);
}

bool types_are_input_ranges(const Definition& definition, std::span<const Token> input) {
  const Token* begin = input.data();
  const Token* end = input.data() + input.size();
  auto whole = [&](TypeTokens type) {
    if (type.empty() || type.data() < begin || type.data() + type.size() > end)
      return false;
    // Jumps from tree to tree and must land exactly on the end: a range of two entries starting at
    // the group of `[u8; 3]`, which is four entries long, overshoots.
    const Token* tree = type.data();
    while (tree < type.data() + type.size()) tree += tree->tree_size();
    return tree == type.data() + type.size();
  };
  auto fields_ok = [&](const Fields& fields) {
    for (const Field& field : fields.list) {
      if (!whole(field.type)) return false;
    }
    return true;
  };
  if (const auto* data = get_if<EnumData>(&definition.data)) {
    for (const Variant& variant : data->variants) {
      if (!fields_ok(variant.fields)) return false;
    }
    return true;
  }
  if (const auto* data = get_if<StructData>(&definition.data))
    return fields_ok(data->fields);
  return true;  // a union's fields are not read
}

void expect_summaries(std::span<const Case> cases,
                      std::string (*summary)(std::string_view)) {
  for (const Case& c : cases) EXPECT_EQ(summary(c.source), c.expected) << c.source;
}

void expect_errors(std::span<const Case> cases) {
  for (const Case& c : cases) {
    // A source that parses fails here too, since its summary starts with its keyword and not with
    // `error: `.
    EXPECT_EQ(parse_summary(c.source), "error: " + std::string(c.expected)) << c.source;
  }
}

}  // namespace quillon::parse_testing
