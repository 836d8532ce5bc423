#include "definition_finder.h"

#include <algorithm>
#include <optional>

namespace quillon::expand {
namespace {

// A level of token trees to search: the entries of its trees, where it
// stands and the attributes that decide whether it exists.
struct Level {
  std::size_t begin, end;
  std::size_t segment;    // the innermost `Segment` around it, or `kNone`
  std::size_t enclosing;  // see `EnclosingAttributes`
};

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// A module, or a function, `const` or `static` (a scope of local
// definitions) around a level. Each names the next one out, so that nesting
// costs one segment per level and paths are spelled only for definitions.
struct Segment {
  std::string_view name;
  std::string_view scope_kind;  // empty for a module
  std::size_t outer;
};

// What is known of the item being read at one level.
struct Item {
  std::optional<TokenRange> attributes;  // its outer attributes
  std::string_view kind;                 // the keyword that tells what it is, once seen
  std::string_view name;
  std::size_t enclosing = kNoEnclosing;  // its attributes' entry, once made
  std::size_t segment = kNone;           // its scope's segment, once made
};

std::vector<std::size_t> siblings(std::span<const Token> tokens, std::size_t begin,
                                  std::size_t end) {
  std::vector<std::size_t> out;
  for (std::size_t i = begin; i < end; i += tokens[i].tree_size()) out.push_back(i);
  return out;
}

bool is_arrow_end(const Token* before) {
  return before && before->is_punct() && before->spacing() == Spacing::Joint &&
         (before->punct_char() == '-' || before->punct_char() == '=');
}

class Finder {
 public:
  explicit Finder(std::span<const Token> tokens) : tokens_(tokens) {}

  FoundDefinitions find() {
    std::vector<Level> pending{{0, tokens_.size(), kNone, kNoEnclosing}};
    while (!pending.empty()) {
      Level level = std::move(pending.back());
      pending.pop_back();
      search(level, pending);
    }
    std::sort(found_.definitions.begin(), found_.definitions.end(),
              [](const auto& a, const auto& b) { return a.begin < b.begin; });
    return std::move(found_);
  }

 private:
  const Token& at(const std::vector<std::size_t>& sib, std::size_t k) const {
    return tokens_[sib[k]];
  }

  TokenRange range_of(const std::vector<std::size_t>& sib, std::size_t first,
                      std::size_t past) const {
    return {sib[first], sib[past - 1] + at(sib, past - 1).tree_size()};
  }

  // Past the attributes at `k`: `#` and `[...]`, with `!` between them for
  // inner ones.
  std::size_t skip_attributes(const std::vector<std::size_t>& sib, std::size_t k,
                              bool inner) const {
    const std::size_t width = inner ? 3 : 2;
    while (k + width - 1 < sib.size() && at(sib, k).is_punct('#') &&
           (!inner || at(sib, k + 1).is_punct('!')) &&
           at(sib, k + width - 1).is_group(Delimiter::Bracket)) {
      k += width;
    }
    return k;
  }

  // Items start at the level's start, after a `;` and after a body (a brace
  // group outside angle brackets); their outer attributes come first.
  void search(const Level& level, std::vector<Level>& pending) {
    const std::vector<std::size_t> sib = siblings(tokens_, level.begin, level.end);
    std::size_t enclosing = level.enclosing;
    std::size_t k = skip_attributes(sib, 0, true);
    if (k > 0) enclosing = add_enclosing(range_of(sib, 0, k), enclosing);
    bool item_start = true;
    int angles = 0;
    Item item;
    for (; k < sib.size(); ++k) {
      if (item_start) {
        item = {};
        angles = 0;
        item_start = false;
        const std::size_t first = k;
        k = skip_attributes(sib, k, false);
        if (k > first) item.attributes = range_of(sib, first, k);
        if (k == sib.size()) break;
      }
      const Token& token = at(sib, k);
      note_kind(sib, k, item);
      if (token.is_ident() && is_definition_keyword(sib, k)) {
        record(sib, k, level, enclosing);
      } else if (token.is_group() && !is_macro_or_attribute_body(sib, k)) {
        pending.push_back(inner_level(sib, k, level, enclosing, item));
      }
      if (token.is_punct(';') || (token.is_group(Delimiter::Brace) && angles == 0)) {
        item_start = true;
      } else if (token.is_punct('<')) {
        ++angles;
      } else if (token.is_punct('>') &&
                 !is_arrow_end(k > 0 ? &at(sib, k - 1) : nullptr)) {
        angles = std::max(0, angles - 1);
      }
    }
  }

  // The first keyword that tells what an item is; `fn`, `const` and `static`
  // with their names, as their bodies are scopes of local definitions.
  void note_kind(const std::vector<std::size_t>& sib, std::size_t k, Item& item) const {
    const Token& token = at(sib, k);
    if (!item.kind.empty() || !token.is_ident() || k + 1 >= sib.size()) return;
    const Token& next = at(sib, k + 1);
    if (token.is_ident("fn") && next.is_ident()) {
      item.kind = "fn";
      item.name = next.text();
    } else if (token.is_ident("const") || token.is_ident("static")) {
      std::size_t name = k + 1;
      if (at(sib, name).is_ident("mut")) ++name;
      if (name + 1 < sib.size() && at(sib, name).is_ident() &&
          at(sib, name + 1).is_punct(':') &&
          at(sib, name + 1).spacing() == Spacing::Alone) {
        item.kind = token.text();
        item.name = at(sib, name).text();
      }
    } else if (token.is_ident("struct") || token.is_ident("enum") ||
               token.is_ident("union") || token.is_ident("mod") ||
               token.is_ident("impl") || token.is_ident("trait")) {
      item.kind = token.text();
    }
  }

  Level inner_level(const std::vector<std::size_t>& sib, std::size_t k,
                    const Level& level, std::size_t enclosing, Item& item) {
    const Token& group = at(sib, k);
    Level inner{sib[k] + 1, sib[k] + group.tree_size(), level.segment, enclosing};
    if (item.attributes) {
      if (item.enclosing == kNoEnclosing) {
        item.enclosing = add_enclosing(*item.attributes, enclosing);
      }
      inner.enclosing = item.enclosing;
    }
    if (group.is_group(Delimiter::Brace) && k >= 2 && at(sib, k - 1).is_ident() &&
        at(sib, k - 2).is_ident("mod")) {
      segments_.push_back({at(sib, k - 1).text(), {}, level.segment});
      inner.segment = segments_.size() - 1;
    } else if (!item.name.empty()) {
      if (item.segment == kNone) {
        segments_.push_back({item.name, item.kind, level.segment});
        item.segment = segments_.size() - 1;
      }
      inner.segment = item.segment;
    }
    return inner;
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

  void record(const std::vector<std::size_t>& sib, std::size_t k, const Level& level,
              std::size_t enclosing) {
    FoundDefinition found;
    found.keyword = at(sib, k).text();
    // The modules inside the innermost scope make the path; that scope and
    // all around it, the scope's path.
    std::vector<const Segment*> around;
    for (std::size_t index = level.segment; index != kNone;
         index = segments_[index].outer) {
      around.push_back(&segments_[index]);
    }
    const auto scope =
        std::find_if(around.begin(), around.end(),
                     [](const Segment* segment) { return !segment->scope_kind.empty(); });
    for (auto segment = std::make_reverse_iterator(scope); segment != around.rend();
         ++segment) {
      found.path.append((*segment)->name).append("::");
    }
    found.path += at(sib, k + 1).text();
    if (scope != around.end()) {
      found.scope = std::string((*scope)->scope_kind) + " ";
      for (auto segment = around.rbegin();
           segment != std::make_reverse_iterator(scope + 1); ++segment) {
        found.scope.append((*segment)->name).append("::");
      }
      found.scope += (*scope)->name;
    }
    found.keyword_at = sib[k];
    found.begin = sib[first_of_definition(sib, k)];
    const std::size_t last = last_of_definition(sib, k);
    found.end = sib[last] + at(sib, last).tree_size();
    found.enclosing = enclosing;
    found_.definitions.push_back(std::move(found));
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
      if (token.is_punct('<')) {
        ++angles;
      } else if (token.is_punct('>') && !is_arrow_end(&at(sib, m - 1))) {
        angles = std::max(0, angles - 1);
      } else if (angles == 0 &&
                 (token.is_punct(';') || token.is_group(Delimiter::Brace))) {
        return m;
      }
    }
    return sib.size() - 1;
  }

  std::size_t add_enclosing(TokenRange attributes, std::size_t outer) {
    found_.enclosing.push_back({attributes, outer});
    return found_.enclosing.size() - 1;
  }

  std::span<const Token> tokens_;
  std::vector<Segment> segments_;
  FoundDefinitions found_;
};

}  // namespace

FoundDefinitions find_definitions(std::span<const Token> tokens) {
  return Finder(tokens).find();
}

}  // namespace quillon::expand
