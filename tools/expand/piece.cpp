/*
 * Groups a flat run of token entries into the pieces that a printer writes as units. piece_at
 * looks at the entry at `at`, takes as many following entries as belong to it and reports the
 * range used, so a caller moves on by continuing at `end`. It reads tokens[at] unchecked, so `at`
 * must be below `end`.
 */
#include "piece.h"

#include <algorithm>
#include <array>
#include <string>

#include "parse/reserved_words.h"

namespace quillon::expand {
namespace {

// The source text of one token (not of a group).
std::string token_text(const Token& token) {
  String text;
  append_token_text(text, token);
  return std::string(text.view().data(), text.size());
}

// Operators are matched one character at a time, so each prefix of two or more characters must be
// listed too: `<<=` is reached only through `<<`, and `..=` only through `..`.
constexpr std::array<std::string_view, 21> kOperators = {
    "==", "=>", "<=", "<<", "<<=", "<-", ">=", ">>", ">>=", "!=", "&&",
    "&=", "||", "|=", "+=", "-=",  "*=", "/=", "%=", "^=",  "->"};
constexpr std::array<std::string_view, 4> kMoreOperators = {"..", "...", "..=", "::"};

bool is_operator(std::string_view text) {
  return std::find(kOperators.begin(), kOperators.end(), text) != kOperators.end() ||
         std::find(kMoreOperators.begin(), kMoreOperators.end(), text) !=
             kMoreOperators.end();
}

}  // namespace

bool is_reserved_word(std::string_view word) {
  return parse::is_reserved_word(StringView(word.data(), word.size()));
}

Piece piece_at(std::span<const Token> tokens, std::size_t at, std::size_t end) {
  const Token& first = tokens[at];
  switch (first.kind()) {
    case TokenKind::Group:
      // The range spans the group's entry and everything nested in it; the content starts at `at +
      // 1`.
      return {PieceKind::Group,  {}, Spacing::Alone,
              first.delimiter(), at, at + first.tree_size()};
    case TokenKind::Ident:
      return {PieceKind::Ident,
              token_text(first),
              Spacing::Alone,
              Delimiter::None,
              at,
              at + 1};
    case TokenKind::Literal:
      return {PieceKind::Literal,
              token_text(first),
              Spacing::Alone,
              Delimiter::None,
              at,
              at + 1};
    case TokenKind::Punct:
      break;
  }
  // A quote that fails this test, for instance before a raw identifier or at the end of the level,
  // becomes an ordinary punctuation piece.
  if (first.punct_char() == '\'' && first.spacing() == Spacing::Joint && at + 1 < end &&
      tokens[at + 1].is_ident() && !tokens[at + 1].text().starts_with("r#")) {
    std::string lifetime(1, '\'');
    lifetime += token_text(tokens[at + 1]);
    return {PieceKind::Lifetime,
            std::move(lifetime),
            Spacing::Alone,
            Delimiter::None,
            at,
            at + 2};
  }
  Piece piece{PieceKind::Punct,
              std::string(1, first.punct_char()),
              first.spacing(),
              Delimiter::None,
              at,
              at + 1};
  // For `..=` the text grows from `.` to `..` to `..=`. In `::<` it stops at `::`, since `::<` is
  // no operator, and keeps the second colon's spacing, from which print_raw decides whether a
  // space may follow.
  while (piece.spacing == Spacing::Joint && piece.end < end &&
         tokens[piece.end].is_punct() &&
         is_operator(piece.text + tokens[piece.end].punct_char())) {
    piece.text += tokens[piece.end].punct_char();
    piece.spacing = tokens[piece.end].spacing();
    ++piece.end;
  }
  return piece;
}

}  // namespace quillon::expand
