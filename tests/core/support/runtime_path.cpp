/*
 * Copies token trees with each call-site `::quillon` swapped for another path, recursing into
 * groups so that their sizes are counted anew.
 */
#include "support/runtime_path.h"

namespace quillon::testing {
namespace {

void append_with_runtime_path(TokenStream& out, std::span<const Token> trees,
                              std::span<const Token> path) {
  for (std::size_t at = 0; at < trees.size();) {
    const Token& token = trees[at];
    if (token.is_group()) {
      // The size starts at 0 and is settled by close_group, since the new path may be longer or
      // shorter than the three tokens it replaces.
      const std::size_t group = out.size();
      out.append(Token::group(token.delimiter(), 0, token.span()));
      append_with_runtime_path(out, trees.subspan(at + 1, token.content_size()), path);
      out.close_group(group);
      at += token.tree_size();
      continue;
    }
    // The span test leaves alone a `::quillon` spelled with any other span.
    const bool runtime =
        at + 2 < trees.size() && token.is_punct(':') &&
        token.spacing() == Spacing::Joint && trees[at + 1].is_punct(':') &&
        trees[at + 2].is_ident("quillon") && trees[at + 2].span() == call_site;
    if (runtime) {
      out.append(Span<const Token>(path.data(), path.size()));
      at += 3;
    } else {
      out.append(token);
      ++at;
    }
  }
}

}  // namespace

TokenStream with_runtime_path(std::span<const Token> trees, std::span<const Token> path) {
  TokenStream out;
  append_with_runtime_path(out, trees, path);
  return out;
}

}  // namespace quillon::testing
