/*
 * Steps through a flat token stream by whole trees to count items and to record checked ranges.
 */
#include "parse/parser.h"

namespace quillon::parse {
namespace {

bool is_whole_trees(const Token* begin, const Token* end) {
  // Stepping over a group that reaches past `end` overshoots it, so the comparison fails.
  const Token* tree = begin;
  while (tree < end) tree += tree->tree_size();
  return tree == end;
}

}  // namespace

// Nested commas are skipped: `(a, (b, c), d)` gives 3. A trailing comma makes the result one too
// high.
std::size_t item_capacity(const Token& group) {
  std::size_t commas = 0;
  const Token* end = &group + group.tree_size();
  for (const Token* tree = &group + 1; tree != end; tree += tree->tree_size()) {
    if (tree->is_punct(',')) ++commas;
  }
  return commas + 1;
}

bool Parser::record_range(const Token* begin, const Cursor& cursor, TokenRange& range,
                          StringView what) {
  const Token* end = cursor.position();
  if (!is_whole_trees(begin, end)) {
    return fail(String(what) + " ends inside a macro fragment's invisible group");
  }
  range = TokenRange(begin, end);
  return true;
}

}  // namespace quillon::parse
