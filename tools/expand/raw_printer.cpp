#include "raw_printer.h"

#include <vector>

#include "piece.h"

namespace quillon::expand {
namespace {

bool is_punct_piece(const Piece& piece) { return piece.kind == PieceKind::Punct; }

// Mirrors the compiler's rule for a space between two adjacent token trees
// whose first one is not joined to the second.
bool space_between(const Piece& first, const Piece& second) {
  if (first.is_punct(".") && !is_punct_piece(second)) return false;
  if ((second.is_punct(",") || second.is_punct(";") || second.is_punct(".")) &&
      !is_punct_piece(first)) {
    return false;
  }
  const bool plain_ident = first.kind == PieceKind::Ident &&
                           (!is_reserved_word(first.text) || first.is_raw_ident());
  if (first.kind == PieceKind::Ident && second.is_group(Delimiter::Parenthesis) &&
      (plain_ident || first.text == "fn" || first.text == "Self" ||
       first.text == "pub")) {
    return false;
  }
  if (first.is_punct("#") && second.is_group(Delimiter::Bracket)) return false;
  if (first.is_punct("$") && second.kind == PieceKind::Ident) return false;
  if (plain_ident && second.is_punct("!")) return false;
  return true;
}

// One level of token trees being printed: the piece after which the printer
// continues once the nested group is done.
struct Level {
  std::size_t next;
  std::size_t end;
  Delimiter delimiter;
  bool empty;
};

}  // namespace

std::string print_raw(std::span<const Token> tokens) {
  std::string out;
  std::vector<Level> levels{{0, tokens.size(), Delimiter::None, true}};
  // A group's content is printed between its delimiters; the space decision
  // between it and its successor is made when its level resumes.
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.next >= level.end) {
      const Level done = level;
      levels.pop_back();
      if (levels.empty()) break;
      if (done.delimiter == Delimiter::Brace && !done.empty) out += ' ';
      if (const char c = closing_char(done.delimiter)) out += c;
      Level& parent = levels.back();
      const Piece group = piece_at(tokens, parent.next, parent.end);
      parent.next = group.end;
      if (parent.next < parent.end &&
          space_between(group, piece_at(tokens, parent.next, parent.end))) {
        out += ' ';
      }
      continue;
    }
    const Piece piece = piece_at(tokens, level.next, level.end);
    if (piece.kind == PieceKind::Group) {
      if (const char c = opening_char(piece.delimiter)) out += c;
      const bool empty = piece.end == piece.begin + 1;
      if (piece.delimiter == Delimiter::Brace && !empty) out += ' ';
      levels.push_back({piece.begin + 1, piece.end, piece.delimiter, empty});
      continue;
    }
    out += piece.text;
    level.next = piece.end;
    if (level.next < level.end && piece.spacing == Spacing::Alone &&
        space_between(piece, piece_at(tokens, level.next, level.end))) {
      out += ' ';
    }
  }
  return out;
}

}  // namespace quillon::expand
