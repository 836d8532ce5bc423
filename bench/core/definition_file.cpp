/*
 * Cuts a token sequence into items by stepping over whole trees, so a nested brace or semicolon
 * never ends one; trees after the last terminator are dropped.
 */
#include "definition_file.h"

namespace quillon::bench {

std::vector<std::span<const Token>> split_items(std::span<const Token> trees) {
  std::vector<std::span<const Token>> items;
  std::size_t start = 0;
  for (std::size_t at = 0; at < trees.size(); at += trees[at].tree_size()) {
    const Token& tree = trees[at];
    const std::size_t end = at + tree.tree_size();
    if (tree.is_group(Delimiter::Brace) || tree.is_punct(';')) {
      items.push_back(trees.subspan(start, end - start));
      start = end;
    }
  }
  return items;
}

}  // namespace quillon::bench
