/*
 * Expands `cfg_attr` and decides `cfg` over a flat run of tokens, in which a group token is
 * followed by its contents and tree_size() steps over both. configure_attributes gives the run to
 * an AttributeConfigurer, which copies plain attributes, folds `cfg` results into one flag and
 * recurses into each `cfg_attr` that holds. The first problem stops the walk and replaces the
 * result. A second search, may_expand_to, ignores predicates; it tells whether an undecided
 * `cfg_attr` matters and whether a derive naming `Enum` is possible at all.
 */
#include "cfg_attributes.h"

#include <optional>

namespace quillon::expand {
namespace {

// `cfg_attr` may nest; deeper nesting is refused rather than risking the
// stack.
constexpr unsigned kMaxDepth = 256;

// The arguments of a well-formed `cfg(...)`, `cfg_attr(...)` or `derive(...)`.
std::optional<std::span<const Token>> arguments_of(std::span<const Token> content) {
  // The size test makes the parentheses the last thing in the attribute, so `cfg(a) b` is refused.
  if (content.size() < 2 || !content[1].is_group(Delimiter::Parenthesis) ||
      content.size() != 1 + content[1].tree_size()) {
    return std::nullopt;
  }
  return content.subspan(2, content[1].content_size());
}

// Whether the attribute is, or a `cfg_attr` may expand to, one that
// `wanted` accepts.
template <typename Wanted>
bool may_expand_to(std::span<const Token> content, const Wanted& wanted, unsigned depth) {
  // The callbacks may read the first token, and a stray comma in `cfg_attr(a, , b)` produces an
  // empty part.
  if (content.empty()) return false;
  if (wanted(content)) return true;
  if (!content[0].is_ident("cfg_attr") || depth >= kMaxDepth) return false;
  const auto arguments = arguments_of(content);
  if (!arguments) return false;
  const auto parts = split_at_commas(*arguments);
  // Part 0 is the predicate. It is not evaluated, so a match means only that the attribute may
  // appear.
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (may_expand_to(parts[i], wanted, depth + 1)) return true;
  }
  return false;
}

// Whether the attribute could change what the derive makes (see the header).
bool matters(std::span<const Token> content, unsigned depth) {
  // `cfg_attr(x, derive(Debug))` does not matter; `cfg_attr(x, cfg(y))` does.
  return may_expand_to(
      content,
      [](std::span<const Token> attribute) {
        return attribute[0].is_ident("cfg") || enum_derive_path(attribute) != nullptr;
      },
      depth);
}

// Good for one run, which moves the result out.
class AttributeConfigurer {
 public:
  explicit AttributeConfigurer(const Configuration& configuration)
      : configuration_(configuration) {}

  std::variant<ConfiguredAttributes, CfgProblem> run(std::span<const Token> run) {
    for (std::size_t i = 0; i < run.size() && !problem_;) {
      const Token* pound = &run[i];
      std::size_t bracket = i + 1;
      if (bracket < run.size() && run[bracket].is_punct('!')) ++bracket;
      // The run must hold whole attributes, as the bracket group is read without a check.
      add(pound, run.subspan(bracket + 1, run[bracket].content_size()), 0);
      i = bracket + run[bracket].tree_size();
    }
    if (problem_) return *problem_;
    return std::move(result_);
  }

 private:
  // `pound` is handed down unchanged, so an attribute from a nested `cfg_attr` still points at the
  // `#` in the source.
  void add(const Token* pound, std::span<const Token> content, unsigned depth) {
    const bool is_cfg = !content.empty() && content[0].is_ident("cfg");
    const bool is_cfg_attr = !content.empty() && content[0].is_ident("cfg_attr");
    if (!is_cfg && !is_cfg_attr) {
      result_.attributes.push_back({pound, content});
      return;
    }
    const Token& name = content[0];
    const auto arguments = arguments_of(content);
    if (!arguments) {
      fail(&name, is_cfg ? "expected `cfg(predicate)`"
                         : "expected `cfg_attr(predicate, attribute, ...)`");
      return;
    }
    if (is_cfg) {
      result_.attributes.push_back({pound, content});
      // One false `cfg` settles the flag, but the walk goes on and later attributes are still
      // checked. An undecidable `cfg` is an error here in any case.
      if (auto enabled = decide(*arguments, name, true)) result_.enabled &= *enabled;
      return;
    }
    if (depth >= kMaxDepth) {
      fail(&name, "`cfg_attr` nested too deeply");
      return;
    }
    const auto parts = split_at_commas(*arguments);
    if (parts.empty() || parts[0].empty()) {
      fail(&name, "`cfg_attr` needs a predicate and attributes");
      return;
    }
    const auto enabled = decide(parts[0], name, matters(content, depth));
    // Attributes behind a false predicate are dropped without being checked.
    if (!enabled || !*enabled) return;
    for (std::size_t i = 1; i < parts.size() && !problem_; ++i) {
      // A trailing comma is fine, since split_at_commas makes no part for it; an empty part here
      // comes from two commas in a row.
      if (parts[i].empty()) {
        fail(&name, "expected an attribute before `,` in `cfg_attr`");
        return;
      }
      add(pound, parts[i], depth + 1);
    }
  }

  // Nothing after a problem; an undecidable predicate whose attributes do
  // not matter counts as false.
  std::optional<bool> decide(std::span<const Token> predicate, const Token& name,
                             bool matters) {
    auto value = configuration_.evaluate(predicate);
    if (auto* problem = std::get_if<CfgProblem>(&value)) {
      // Only undecidable predicates are excused. A malformed one is reported even if its
      // attributes do not matter.
      if (problem->undecidable && !matters) return false;
      fail(problem->at != nullptr ? problem->at : &name, std::move(problem->message));
      return std::nullopt;
    }
    return std::get<bool>(value);
  }

  void fail(const Token* at, std::string message) {
    if (!problem_) problem_ = CfgProblem{at, std::move(message)};
  }

  const Configuration& configuration_;
  ConfiguredAttributes result_;
  std::optional<CfgProblem> problem_;
};

}  // namespace

const Token* enum_derive_path(std::span<const Token> content) {
  if (content.empty() || !content[0].is_ident("derive")) return nullptr;
  const auto list = arguments_of(content);
  if (!list) return nullptr;
  std::size_t path_start = 0;
  const Token* last = nullptr;
  // The end of the list is handled like a comma, so the last path goes through the same test as
  // the others.
  for (std::size_t i = 0;; i += (*list)[i].tree_size()) {
    if (i < list->size() && !(*list)[i].is_punct(',')) {
      last = &(*list)[i];
      continue;
    }
    // The first condition skips empty paths, for which `last` may still be null. Only the last
    // token of a path is compared: `derive(Debug, quillon::Enum)` returns the token `quillon`.
    if (i > path_start && last->is_ident("Enum")) return &(*list)[path_start];
    if (i >= list->size()) return nullptr;
    path_start = i + 1;
  }
}

bool may_derive_enum(std::span<const Token> run) {
  // Each step covers the `#` and its bracket group, so the contents start two tokens after `i`.
  for (std::size_t i = 0; i + 1 < run.size(); i += 1 + run[i + 1].tree_size()) {
    const std::span<const Token> content = run.subspan(i + 2, run[i + 1].content_size());
    const auto names_enum = [](std::span<const Token> attribute) {
      return enum_derive_path(attribute) != nullptr;
    };
    if (may_expand_to(content, names_enum, 0)) return true;
  }
  return false;
}

std::variant<ConfiguredAttributes, CfgProblem> configure_attributes(
    std::span<const Token> run, const Configuration& configuration) {
  return AttributeConfigurer(configuration).run(run);
}

}  // namespace quillon::expand
