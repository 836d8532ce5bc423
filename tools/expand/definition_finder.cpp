#include "definition_finder.h"

#include <algorithm>

namespace quillon::expand {
namespace {

// A level of token trees to search: the entries of its trees, and the path of
// the modules around it.
struct Level {
  std::size_t begin, end;
  std::string path;
};

std::vector<std::size_t> siblings(std::span<const Token> tokens, std::size_t begin,
                                  std::size_t end) {
  std::vector<std::size_t> out;
  for (std::size_t i = begin; i < end; i += tokens[i].tree_size()) out.push_back(i);
  return out;
}

class Finder {
 public:
  explicit Finder(std::span<const Token> tokens) : tokens_(tokens) {}

  std::vector<FoundDefinition> find() {
    std::vector<Level> pending{{0, tokens_.size(), {}}};
    while (!pending.empty()) {
      Level level = std::move(pending.back());
      pending.pop_back();
      search(level, pending);
    }
    std::sort(found_.begin(), found_.end(),
              [](const auto& a, const auto& b) { return a.begin < b.begin; });
    return std::move(found_);
  }

 private:
  const Token& at(const std::vector<std::size_t>& sib, std::size_t k) const {
    return tokens_[sib[k]];
  }

  void search(const Level& level, std::vector<Level>& pending) {
    const std::vector<std::size_t> sib = siblings(tokens_, level.begin, level.end);
    for (std::size_t k = 0; k < sib.size(); ++k) {
      const Token& token = at(sib, k);
      if (token.is_ident() && is_definition_keyword(sib, k)) {
        record(sib, k, level.path);
      } else if (token.is_group() && !is_macro_or_attribute_body(sib, k)) {
        std::string path = level.path;
        if (token.is_group(Delimiter::Brace) && k >= 2 && at(sib, k - 1).is_ident() &&
            at(sib, k - 2).is_ident("mod")) {
          path += std::string(at(sib, k - 1).text()) + "::";
        }
        pending.push_back({sib[k] + 1, sib[k] + token.tree_size(), std::move(path)});
      }
    }
  }

  bool is_definition_keyword(const std::vector<std::size_t>& sib, std::size_t k) const {
    const Token& token = at(sib, k);
    if (k + 1 >= sib.size() || !at(sib, k + 1).is_ident()) return false;
    // The name of a lifetime (`'union`) is no keyword.
    if (k > 0 && at(sib, k - 1).is_punct('\'')) return false;
    if (token.is_ident("struct") || token.is_ident("enum")) return true;
    if (!token.is_ident("union") || k + 2 >= sib.size()) return false;
    const Token& after = at(sib, k + 2);
    return after.is_punct('<') || after.is_group(Delimiter::Brace) ||
           after.is_ident("where");
  }

  // `name! (...)`, `macro_rules! name { ... }`, `#[...]` and `#![...]`.
  bool is_macro_or_attribute_body(const std::vector<std::size_t>& sib,
                                  std::size_t k) const {
    if (k == 0) return false;
    const Token& before = at(sib, k - 1);
    if (before.is_punct('#')) return true;
    if (before.is_punct('!')) return true;
    return before.is_ident() && k >= 3 && at(sib, k - 2).is_punct('!') &&
           at(sib, k - 3).is_ident("macro_rules");
  }

  void record(const std::vector<std::size_t>& sib, std::size_t k,
              const std::string& path) {
    FoundDefinition found;
    found.keyword = at(sib, k).text();
    found.path = path + std::string(at(sib, k + 1).text());
    found.keyword_at = sib[k];
    const std::size_t first = first_of_definition(sib, k);
    found.begin = sib[first];
    const std::size_t last = last_of_definition(sib, k);
    found.end = sib[last] + at(sib, last).tree_size();
    for (std::size_t j = first; j < k; ++j) {
      if (auto derive = derive_attribute(sib, j)) {
        found.derive = derive;
        break;
      }
    }
    found_.push_back(std::move(found));
  }

  // Back over the visibility and the outer attributes before the keyword.
  std::size_t first_of_definition(const std::vector<std::size_t>& sib,
                                  std::size_t k) const {
    std::size_t j = k;
    if (j >= 2 && at(sib, j - 1).is_group(Delimiter::Parenthesis) &&
        at(sib, j - 2).is_ident("pub")) {
      j -= 2;
    } else if (j >= 1 && at(sib, j - 1).is_ident("pub")) {
      j -= 1;
    }
    while (j >= 2 && at(sib, j - 1).is_group(Delimiter::Bracket) &&
           at(sib, j - 2).is_punct('#')) {
      j -= 2;
    }
    return j;
  }

  // The `;` or the body that ends the definition; generic parameters may hold
  // braces (`const N: usize = { 1 }`), so angle brackets are counted.
  std::size_t last_of_definition(const std::vector<std::size_t>& sib,
                                 std::size_t k) const {
    int angles = 0;
    for (std::size_t m = k + 2; m < sib.size(); ++m) {
      const Token& token = at(sib, m);
      const Token* before = m > 0 ? &at(sib, m - 1) : nullptr;
      const bool arrow = before && before->is_punct() &&
                         before->spacing() == Spacing::Joint &&
                         (before->punct_char() == '-' || before->punct_char() == '=');
      if (token.is_punct('<')) {
        ++angles;
      } else if (token.is_punct('>') && !arrow) {
        angles = std::max(0, angles - 1);
      } else if (angles == 0 &&
                 (token.is_punct(';') || token.is_group(Delimiter::Brace))) {
        return m;
      }
    }
    return sib.size() - 1;
  }

  // The attribute at sibling `j` (`#` followed by `[...]`) when it is a
  // `derive(...)` naming `Enum` by itself or by a path ending in it.
  std::optional<FoundDefinition::DeriveAttribute> derive_attribute(
      const std::vector<std::size_t>& sib, std::size_t j) const {
    if (j + 1 >= sib.size() || !at(sib, j).is_punct('#') ||
        !at(sib, j + 1).is_group(Delimiter::Bracket)) {
      return std::nullopt;
    }
    const std::size_t content = sib[j + 1] + 1;
    const std::size_t content_end = sib[j + 1] + at(sib, j + 1).tree_size();
    const std::vector<std::size_t> inner = siblings(tokens_, content, content_end);
    if (inner.size() != 2 || !tokens_[inner[0]].is_ident("derive") ||
        !tokens_[inner[1]].is_group(Delimiter::Parenthesis)) {
      return std::nullopt;
    }
    const Token& list = tokens_[inner[1]];
    const std::vector<std::size_t> paths =
        siblings(tokens_, inner[1] + 1, inner[1] + list.tree_size());
    std::size_t path_start = 0;
    for (std::size_t p = 0; p <= paths.size(); ++p) {
      const bool at_comma = p == paths.size() || tokens_[paths[p]].is_punct(',');
      if (!at_comma) continue;
      if (p > path_start && tokens_[paths[p - 1]].is_ident("Enum")) {
        return FoundDefinition::DeriveAttribute{sib[j], content_end, paths[path_start]};
      }
      path_start = p + 1;
    }
    return std::nullopt;
  }

  std::span<const Token> tokens_;
  std::vector<FoundDefinition> found_;
};

}  // namespace

std::vector<Token> FoundDefinition::derive_input(std::span<const Token> tokens) const {
  std::vector<Token> input;
  input.reserve(end - begin);
  if (derive) {
    input.insert(input.end(), tokens.begin() + static_cast<std::ptrdiff_t>(begin),
                 tokens.begin() + static_cast<std::ptrdiff_t>(derive->pound));
    input.insert(input.end(), tokens.begin() + static_cast<std::ptrdiff_t>(derive->end),
                 tokens.begin() + static_cast<std::ptrdiff_t>(end));
  } else {
    input.insert(input.end(), tokens.begin() + static_cast<std::ptrdiff_t>(begin),
                 tokens.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return input;
}

std::vector<FoundDefinition> find_definitions(std::span<const Token> tokens) {
  return Finder(tokens).find();
}

}  // namespace quillon::expand
