// Outer attributes and visibility. Of the attributes, the lint levels and
// `deprecated` are kept (the lint allowances of the output depend on them),
// whether a `#[derive]` lists `Copy` (the linear form's `into_usize` depends
// on it), and the derive's own `#[quillon(...)]` is read on the definition
// (quillon_attribute.cpp) and refused elsewhere; the visibility is dropped.
#include "parse/parser.h"

namespace quillon::parse {
namespace {

// `pub(crate)`, `pub(self)`, `pub(super)` or `pub(in path)`. Anything else in
// parentheses after `pub` is a tuple field's type: `pub (u8, u8)`.
bool is_visibility_restriction(const Token& group) {
  if (!group.is_group(Delimiter::Parenthesis)) return false;
  const Token* first = first_token_inside(group);
  if (first == nullptr) return false;
  if (first->is_ident("in")) return true;
  return group.content_size() == 1 &&
         (first->is_ident("crate") || first->is_ident("self") ||
          first->is_ident("super"));
}

bool lint_level(const Token& name, LintLevel& level) {
  struct Named {
    StringView name;
    LintLevel level;
  };
  constexpr Named levels[] = {{"allow", LintLevel::Allow},
                              {"warn", LintLevel::Warn},
                              {"deny", LintLevel::Deny},
                              {"forbid", LintLevel::Forbid},
                              {"expect", LintLevel::Expect}};
  for (const Named& candidate : levels) {
    if (name.is_ident(candidate.name)) {
      level = candidate.level;
      return true;
    }
  }
  return false;
}

// A path of identifiers at `cursor`, `a::b::c`, which it moves past.
struct ListPath {
  const Token* first = nullptr;
  const Token* last = nullptr;  // null when no identifier is there
  std::uint32_t segments = 0;
};

ListPath read_path(Cursor& cursor) {
  ListPath path;
  path.first = cursor.peek();
  for (const Token* segment = path.first; segment != nullptr && segment->is_ident();
       segment = cursor.peek()) {
    path.last = segment;
    ++path.segments;
    cursor.advance_past(segment);
    if (!cursor.consume_operator("::")) break;
  }
  return path;
}

// Whether an item of a list that is a path alone ends at `cursor`.
bool at_item_end(const Cursor& cursor, const ListPath& path) {
  return path.last != nullptr && (cursor.at_end() || cursor.peek_punct(','));
}

// Moves past the rest of a list's item and its `,`.
void skip_item(Cursor& cursor) {
  while (!cursor.at_end() && !cursor.consume_punct(','))
    cursor.advance_past(cursor.peek());
}

// `unused_parens, clippy::x, reason = "..."`: each item that is a path is a
// lint. Anything else is the compiler's to check.
void record_lints(const Token& list, LintLevel level, Attributes& attributes) {
  Cursor cursor = Cursor::content_of(list);
  while (!cursor.at_end()) {
    const ListPath path = read_path(cursor);
    if (at_item_end(cursor, path)) {
      attributes.lints.push_back(
          LintSetting{level, TokenRange(path.first, path.last + 1)});
    }
    skip_item(cursor);
  }
}

// Whether `path` names the standard `Copy` derive: `Copy`, or
// `marker::Copy` under `core` or `std`. The middle segment is not checked:
// no other path of `core` or `std` ends in `Copy`.
bool is_copy_derive(const ListPath& path) {
  if (!path.last->is_ident("Copy")) return false;
  return path.segments == 1 || (path.segments == 3 && (path.first->is_ident("core") ||
                                                       path.first->is_ident("std")));
}

// `Clone, Copy, ::core::marker::Copy`: whether one of the paths is `Copy`.
bool lists_copy(const Token& list) {
  Cursor cursor = Cursor::content_of(list);
  while (!cursor.at_end()) {
    cursor.consume_operator("::");
    const ListPath path = read_path(cursor);
    if (at_item_end(cursor, path) && is_copy_derive(path)) return true;
    skip_item(cursor);
  }
  return false;
}

// The content of one `#[...]`.
void record_attribute(const Token& brackets, Attributes& attributes) {
  const Cursor cursor = Cursor::content_of(brackets);
  const Token* path = cursor.peek();
  if (path == nullptr || !path->is_ident()) return;
  const Token* next = cursor.peek_after(path);
  if (path->is_ident("deprecated")) {
    attributes.deprecated |= next == nullptr || !next->is_punct(':');
    return;
  }
  if (path->is_ident("derive")) {
    attributes.derives_copy |=
        next != nullptr && next->is_group(Delimiter::Parenthesis) && lists_copy(*next);
    return;
  }
  LintLevel level = LintLevel::Allow;
  if (next != nullptr && next->is_group(Delimiter::Parenthesis) &&
      lint_level(*path, level)) {
    record_lints(*next, level, attributes);
  }
}

// Whether `brackets` hold the derive's helper attribute, `#[quillon...]`
// (not a path such as `quillon::x`, which names another attribute).
bool is_quillon_attribute(const Token& brackets) {
  const Cursor cursor = Cursor::content_of(brackets);
  const Token* path = cursor.peek();
  if (path == nullptr || !path->is_ident() || path->unraw_text() != "quillon") {
    return false;
  }
  const Token* next = cursor.peek_after(path);
  return next == nullptr || !next->is_punct(':');
}

}  // namespace

bool Parser::parse_outer_attributes(Cursor& cursor, Attributes& attributes,
                                    StringView site) {
  return parse_attributes(cursor, attributes, nullptr, site);
}

bool Parser::parse_definition_attributes(Cursor& cursor, Attributes& attributes,
                                         Vector<Token>& runtime_path) {
  return parse_attributes(cursor, attributes, &runtime_path, {});
}

bool Parser::parse_attributes(Cursor& cursor, Attributes& attributes,
                              Vector<Token>* runtime_path, StringView site) {
  while (const Token* hash = cursor.peek_punct('#')) {
    const Token* body = cursor.peek_after(hash);
    if (body != nullptr && body->is_punct('!')) {
      return fail("an inner attribute `#![...]` cannot stand here; use `#[...]`");
    }
    if (body == nullptr || !body->is_group(Delimiter::Bracket)) {
      return fail_expected(cursor, body, "`[` after `#`");
    }
    if (!is_quillon_attribute(*body)) {
      record_attribute(*body, attributes);
    } else if (runtime_path == nullptr) {
      String message = "`#[quillon(...)]` belongs on the struct or enum, not on ";
      return fail_at(*hash, *body, quillon::move(message.append(site)));
    } else if (!parse_quillon_attribute(*hash, *body, *runtime_path)) {
      return false;
    }
    cursor.advance_past(body);
  }
  return true;
}

void Parser::consume_visibility(Cursor& cursor) {
  // A `$v:vis` fragment: empty for private items, otherwise it starts with
  // `pub`. Any other fragment here is the type or name that follows.
  const Token* tree = cursor.peek_tree();
  if (tree != nullptr && tree->is_group(Delimiter::None)) {
    const Token* first = first_token_inside(*tree);
    if (first == nullptr || first->is_ident("pub")) cursor.advance_past(tree);
    return;
  }
  if (!cursor.consume_keyword("pub")) return;
  const Token* restriction = cursor.peek();
  if (restriction != nullptr && is_visibility_restriction(*restriction)) {
    cursor.advance_past(restriction);
  }
}

}  // namespace quillon::parse
