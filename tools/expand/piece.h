// A token as the compiler's printer sees it: joined punctuation glued into one
// operator (`::`, `->`, `..=`) and `'` + identifier into a lifetime.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "tokens/token.h"

namespace quillon::expand {

enum class PieceKind { Ident, Literal, Punct, Lifetime, Group };

struct Piece {
  PieceKind kind;
  std::string text;        // empty for a group
  Spacing spacing;         // of the piece's last token
  Delimiter delimiter;     // groups only
  std::size_t begin, end;  // token entries taken, as [begin, end)

  bool is_punct(std::string_view op) const {
    return kind == PieceKind::Punct && text == op;
  }
  bool is_ident(std::string_view word) const {
    return kind == PieceKind::Ident && text == word;
  }
  bool is_group(Delimiter d) const { return kind == PieceKind::Group && delimiter == d; }
  bool is_raw_ident() const { return kind == PieceKind::Ident && text.starts_with("r#"); }
};

// The piece starting at `at`, not reaching past `end` (the end of its level).
Piece piece_at(std::span<const Token> tokens, std::size_t at, std::size_t end);

// Keywords (and `_`) of the editions from 2018 on, the parser's list
// (parse/reserved_words.h): the printer treats them apart from other
// identifiers.
bool is_reserved_word(std::string_view word);

}  // namespace quillon::expand
