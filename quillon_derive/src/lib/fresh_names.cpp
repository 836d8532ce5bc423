#include "lib/fresh_names.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace quillon {
namespace {

// Every name starts with one of these, followed by the suffix in decimal.
constexpr std::array<std::string_view, 2> prefixes = {"QuillonLayout", "quillon_"};

// The suffix that `text` would clash with, if any: the decimal number after
// a prefix (`quillon_index12` takes 12 for every name, which is simpler than
// telling the locals apart and costs nothing).
bool taken_suffix(std::string_view text, std::uint32_t& suffix) {
  if (text.starts_with("r#")) text.remove_prefix(2);
  for (std::string_view prefix : prefixes) {
    if (!text.starts_with(prefix)) continue;
    std::string_view rest = text.substr(prefix.size());
    while (!rest.empty() && rest.front() >= 'a' && rest.front() <= 'z')
      rest.remove_prefix(1);
    if (rest.empty() || rest.size() > 9 || (rest.size() > 1 && rest.front() == '0'))
      continue;
    if (!std::all_of(rest.begin(), rest.end(),
                     [](char ch) { return ch >= '0' && ch <= '9'; })) {
      continue;
    }
    suffix = 0;
    for (char ch : rest) suffix = suffix * 10 + static_cast<std::uint32_t>(ch - '0');
    return true;
  }
  return false;
}

}  // namespace

FreshNames FreshNames::avoiding(std::span<const Token> definition) {
  std::vector<std::uint32_t> taken;
  for (const Token& token : definition) {
    // Only the core makes numbered identifiers; the input has none.
    std::uint32_t suffix = 0;
    if (token.is_ident() && !token.is_numbered() && taken_suffix(token.text(), suffix)) {
      taken.push_back(suffix);
    }
  }
  std::sort(taken.begin(), taken.end());
  std::uint32_t suffix = 0;
  for (std::uint32_t used : taken) {
    if (used == suffix) ++suffix;
    if (used > suffix) break;
  }
  return FreshNames(suffix);
}

}  // namespace quillon
