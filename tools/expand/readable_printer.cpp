/*
 * Turns a flat token sequence into indented Rust text by choosing, before each piece, between
 * nothing, a space and a line break. `ReadablePrinter` walks the tokens with an explicit stack of
 * `Level`s, one per open group, so nesting does not deepen the call stack. `print_piece`
 * classifies a piece from the `Previous` one of its level, lets `separate` place the gap, then
 * prints it or opens a group; `close_level` resumes the parent. Generic brackets are told from
 * comparisons by neighbouring tokens and the open brackets of the level, without parsing.
 */
#include "readable_printer.h"

#include <optional>
#include <vector>

#include "piece.h"

namespace quillon::expand {
namespace {

// What the printer remembers of the piece before the next one.
struct Previous {
  Piece piece;
  bool unary = false;          // a prefix operator: `&self`, `-x`, `!done`
  bool generic_open = false;   // `<` of generic arguments or a qualified path
  bool generic_close = false;  // its `>`
  bool closes_impl = false;    // the `>` of `impl<...>`, apart from what follows
  bool after_pound = false;    // `!` of `#!`
};

// `next` stays on a group while the group's own level is printed, and `close_level` moves it past
// the end. `previous` is empty until the level has printed something.
struct Level {
  std::size_t next;
  std::size_t end;
  Delimiter delimiter;
  bool top = false;
  std::vector<bool> angles{};  // open generic `<`s: whether each is `impl<`
  std::optional<Previous> previous{};
  bool break_line = false;  // the next piece starts a line
};

// Whether an operator here has no left operand: `-` is a prefix in `= -x` and `return -x`, but not
// in `a - b`, `self - b` or `f() - b`.
bool is_prefix_position(const std::optional<Previous>& previous) {
  if (!previous) return true;
  const Piece& piece = previous->piece;
  if (piece.kind == PieceKind::Punct) return !previous->generic_close;
  if (piece.kind == PieceKind::Ident) {
    return is_reserved_word(piece.text) && piece.text != "self" && piece.text != "Self" &&
           piece.text != "true" && piece.text != "false" && piece.text != "crate" &&
           piece.text != "super";
  }
  return false;
}

bool opens_generics(const std::optional<Previous>& previous) {
  if (!previous) return true;
  const Piece& piece = previous->piece;
  if (piece.kind == PieceKind::Punct) return true;  // `= <T as Trait>::X`
  if (piece.kind == PieceKind::Ident) {
    if (piece.text == "impl" || piece.text == "for") return true;
    if (is_reserved_word(piece.text)) return piece.text != "self";
    // Looks past `r#`; a capital is taken for a type, so `Vec <` opens generics and `len <`
    // compares.
    const char first = piece.text.starts_with("r#") ? piece.text[2] : piece.text[0];
    return first >= 'A' && first <= 'Z';
  }
  return false;
}

bool plain_ident(const Piece& piece) {
  return piece.kind == PieceKind::Ident &&
         (!is_reserved_word(piece.text) || piece.is_raw_ident());
}

bool space_before(const Previous& previous, const Piece& next, bool next_generic) {
  const Piece& prev = previous.piece;
  if (prev.kind == PieceKind::Punct && prev.spacing == Spacing::Joint) return false;
  if (previous.unary || previous.generic_open) return false;
  if (next.is_punct(",") || next.is_punct(";") || next.is_punct("?")) return false;
  if (prev.is_punct(".") || prev.is_punct("::") || prev.is_punct("#") ||
      prev.is_punct("$")) {
    return false;
  }
  if (next.is_punct(".") && prev.kind != PieceKind::Punct) return false;
  if (next.is_punct("::")) {
    // `impl<T> ::a::B` needs the gap, while `Vec<T>::new` must not have one; both follow a generic
    // `>`, and only `closes_impl` tells them apart.
    if (previous.closes_impl) return true;
    return prev.kind == PieceKind::Punct
               ? !previous.generic_close
               : prev.kind == PieceKind::Ident && is_reserved_word(prev.text) &&
                     prev.text != "self" && prev.text != "Self" && prev.text != "crate" &&
                     prev.text != "super";
  }
  if (next.is_punct(":")) return prev.kind == PieceKind::Punct && !previous.generic_close;
  if (next_generic && next.is_punct("<")) {
    return !(plain_ident(prev) || prev.is_ident("impl") || prev.is_ident("Self") ||
             prev.is_punct("::"));
  }
  if (next_generic && (next.is_punct(">") || next.is_punct(">>"))) return false;
  // A call, a signature or a macro keeps its parenthesis attached, as in `f(x)`, `fn(x)` and
  // `m!(x)`; after `if` or `+` it gets a space.
  if (next.is_group(Delimiter::Parenthesis)) {
    return !(plain_ident(prev) || prev.is_ident("fn") || prev.is_ident("Self") ||
             prev.is_ident("pub") || prev.is_punct("!") || previous.generic_close);
  }
  if (next.is_group(Delimiter::Bracket)) {
    if (previous.after_pound) return false;
    return !(plain_ident(prev) || prev.is_group(Delimiter::Parenthesis) ||
             prev.is_group(Delimiter::Bracket));
  }
  if (next.is_punct("!") && plain_ident(prev)) return false;
  return true;
}

class ReadablePrinter {
 public:
  explicit ReadablePrinter(std::span<const Token> tokens) : tokens_(tokens) {}

  std::string print() {
    levels_.push_back(Level{
        .next = 0, .end = tokens_.size(), .delimiter = Delimiter::None, .top = true});
    while (!levels_.empty()) {
      Level& level = levels_.back();
      if (level.next >= level.end) {
        close_level();
      } else {
        print_piece(piece_at(tokens_, level.next, level.end));
      }
    }
    if (!out_.empty() && out_.back() != '\n') out_ += '\n';
    return out_;
  }

 private:
  // Trims the spaces at the end of the line being left, and adds nothing to empty output. With
  // `indent_` at 2 the new line starts with 8 spaces.
  void new_line(int blank_lines = 0) {
    while (!out_.empty() && out_.back() == ' ') out_.pop_back();
    if (out_.empty()) return;
    out_ += '\n';
    for (int i = 0; i < blank_lines; ++i) out_ += '\n';
    out_.append(static_cast<std::size_t>(4 * indent_), ' ');
  }

  bool is_line_level(const Level& level) const {
    return level.top || level.delimiter == Delimiter::Brace;
  }

  void separate(Level& level, const Piece& next, bool next_generic) {
    if (!level.previous) return;
    const bool keeps_line = next.is_ident("else") || next.is_punct(",") ||
                            next.is_punct("=>") || next.is_punct(";") ||
                            next.is_punct(".") || next.is_punct("?");
    // What continues a closed brace stays on its line, as in `} else`, `},` or `}.await`.
    // Otherwise the pending break is taken, with a blank line after a brace group at the top
    // level.
    if (level.break_line &&
        !(level.previous->piece.is_group(Delimiter::Brace) && keeps_line)) {
      new_line(level.top && level.previous->piece.is_group(Delimiter::Brace) ? 1 : 0);
    } else if (level.break_line && next.is_ident("else")) {
      out_ += ' ';
    } else if (space_before(*level.previous, next, next_generic)) {
      out_ += ' ';
    }
    level.break_line = false;
  }

  void print_piece(const Piece& piece) {
    Level& level = levels_.back();
    bool generic = false;
    if (piece.is_punct("<")) {
      generic = opens_generics(level.previous);
    } else if (piece.is_punct(">") || piece.is_punct(">>")) {
      generic = !level.angles.empty();
    }
    separate(level, piece, generic);
    // `open_group` pushes onto `levels_`, which may move the levels, so `level` must not be used
    // after it.
    if (piece.kind == PieceKind::Group) return open_group(piece);
    Previous previous{piece};
    previous.unary =
        (piece.is_punct("&") || piece.is_punct("&&") || piece.is_punct("*") ||
         piece.is_punct("-") || piece.is_punct("!")) &&
        is_prefix_position(level.previous);
    previous.after_pound =
        piece.is_punct("!") && level.previous && level.previous->piece.is_punct("#");
    if (generic && piece.is_punct("<")) {
      level.angles.push_back(level.previous && level.previous->piece.is_ident("impl"));
      previous.generic_open = true;
    } else if (generic) {
      // `>>` closes up to two brackets, and the last one popped, the outer one, decides
      // `closes_impl`: in `impl<T: A<B>>` the stack is {true, false}, so the result is true.
      for (int closed = piece.text == ">>" ? 2 : 1; closed > 0 && !level.angles.empty();
           --closed) {
        previous.closes_impl = level.angles.back();
        level.angles.pop_back();
      }
      previous.generic_close = true;
    }
    out_ += piece.text;
    level.next = piece.end;
    // `;` and `,` end a line only directly within braces or at the top, so `f(a, b)` is not split.
    level.break_line =
        is_line_level(level) && (piece.is_punct(";") || piece.is_punct(","));
    level.previous = std::move(previous);
  }

  void open_group(const Piece& group) {
    // The group itself sits at `begin` and `end` lies past its content, so an empty one spans a
    // single token.
    const bool empty = group.end == group.begin + 1;
    switch (group.delimiter) {
      case Delimiter::Parenthesis:
        out_ += '(';
        break;
      case Delimiter::Bracket:
        out_ += '[';
        break;
      case Delimiter::Brace:
        out_ += '{';
        if (!empty) {
          ++indent_;
          new_line();
        }
        break;
      case Delimiter::None:
        break;
    }
    levels_.push_back(
        Level{.next = group.begin + 1, .end = group.end, .delimiter = group.delimiter});
  }

  void close_level() {
    const Level done = levels_.back();
    levels_.pop_back();
    if (levels_.empty()) return;
    switch (done.delimiter) {
      case Delimiter::Parenthesis:
        out_ += ')';
        break;
      case Delimiter::Bracket:
        out_ += ']';
        break;
      case Delimiter::Brace:
        // `previous` is set exactly when the group had content, so this undoes the `++indent_` of
        // `open_group` and leaves `{}` on one line.
        if (done.previous) {
          --indent_;
          new_line();
        }
        out_ += '}';
        break;
      case Delimiter::None:
        break;
    }
    Level& parent = levels_.back();
    const Piece group = piece_at(tokens_, parent.next, parent.end);
    // `#[...]` and `#![...]` end their line within braces or at the top; in a parameter list they
    // stay inline.
    const bool attribute =
        group.is_group(Delimiter::Bracket) && parent.previous &&
        (parent.previous->piece.is_punct("#") || parent.previous->after_pound);
    parent.next = group.end;
    parent.break_line =
        is_line_level(parent) && (attribute || group.is_group(Delimiter::Brace));
    parent.previous = Previous{group};
  }

  std::span<const Token> tokens_;
  std::vector<Level> levels_;
  std::string out_;
  int indent_ = 0;
};

}  // namespace

std::string print_readable(std::span<const Token> tokens) {
  return ReadablePrinter(tokens).print();
}

}  // namespace quillon::expand
