#include "parse/parser.h"

namespace quillon::parse {

std::size_t item_capacity(const Token& group) {
  std::size_t commas = 0;
  const Token* end = &group + group.tree_size();
  for (const Token* tree = &group + 1; tree != end; tree += tree->tree_size()) {
    if (tree->is_punct(',')) ++commas;
  }
  return commas + 1;
}

}  // namespace quillon::parse
