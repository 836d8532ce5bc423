#include "tokens/well_formed.h"

namespace quillon {

std::size_t first_overrunning_group(Span<const Token> tokens) {
  // The ends of the groups around the current entry, innermost on top: as
  // deep as the nesting, and not allocated at all for a flat input.
  Vector<std::size_t> open_ends;
  std::size_t end = tokens.size();
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    while (i == end) {
      end = open_ends.back();
      open_ends.pop_back();
    }
    const Token& token = tokens[i];
    if (!token.is_group()) continue;
    const std::size_t group_end = i + 1 + token.content_size();
    if (group_end > end) return i;
    if (group_end == i + 1) continue;
    open_ends.push_back(end);
    end = group_end;
  }
  return tokens.size();
}

}  // namespace quillon
