#include "cfg_attributes.h"

namespace quillon::expand {
namespace {

// `cfg_attr` may nest; deeper nesting is refused rather than risking the
// stack.
constexpr unsigned kMaxDepth = 256;

class AttributeConfigurer {
 public:
  explicit AttributeConfigurer(const Configuration& configuration)
      : configuration_(configuration) {}

  std::variant<ConfiguredAttributes, CfgProblem> run(std::span<const Token> run) {
    for (std::size_t i = 0; i < run.size() && !problem_;) {
      const Token* pound = &run[i];
      std::size_t bracket = i + 1;
      if (bracket < run.size() && run[bracket].is_punct('!')) ++bracket;
      add(pound, run.subspan(bracket + 1, run[bracket].content_size()), 0);
      i = bracket + run[bracket].tree_size();
    }
    if (problem_) return *problem_;
    return std::move(result_);
  }

 private:
  void add(const Token* pound, std::span<const Token> content, unsigned depth) {
    const bool is_cfg = !content.empty() && content[0].is_ident("cfg");
    const bool is_cfg_attr = !content.empty() && content[0].is_ident("cfg_attr");
    if (!is_cfg && !is_cfg_attr) {
      result_.attributes.push_back({pound, content});
      return;
    }
    const Token& name = content[0];
    if (content.size() < 2 || !content[1].is_group(Delimiter::Parenthesis) ||
        content.size() != 1 + content[1].tree_size()) {
      fail(&name, is_cfg ? "expected `cfg(predicate)`"
                         : "expected `cfg_attr(predicate, attribute, ...)`");
      return;
    }
    const std::span<const Token> arguments =
        content.subspan(2, content[1].content_size());
    if (is_cfg) {
      result_.attributes.push_back({pound, content});
      if (auto enabled = decide(arguments, &name)) result_.enabled &= *enabled;
      return;
    }
    if (depth >= kMaxDepth) {
      fail(&name, "`cfg_attr` nested too deeply");
      return;
    }
    std::size_t comma = 0;
    while (comma < arguments.size() && !arguments[comma].is_punct(',')) {
      comma += arguments[comma].tree_size();
    }
    if (comma == 0) {
      fail(&name, "`cfg_attr` needs a predicate and attributes");
      return;
    }
    const auto enabled = decide(arguments.first(comma), &name);
    if (!enabled || !*enabled) return;
    std::size_t start = comma + 1;
    for (std::size_t i = start; i <= arguments.size() && !problem_;) {
      if (i < arguments.size() && !arguments[i].is_punct(',')) {
        i += arguments[i].tree_size();
        continue;
      }
      if (i == start && i < arguments.size()) {
        fail(&arguments[i], "expected an attribute before `,`");
        return;
      }
      if (i > start) add(pound, arguments.subspan(start, i - start), depth + 1);
      start = ++i;
    }
  }

  std::optional<bool> decide(std::span<const Token> predicate, const Token* name) {
    if (predicate.empty()) {
      fail(name, "`" + std::string(name->text()) + "` needs a predicate");
      return std::nullopt;
    }
    auto value = configuration_.evaluate(predicate);
    if (auto* problem = std::get_if<CfgProblem>(&value)) {
      fail(problem->at, std::move(problem->message));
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

std::variant<ConfiguredAttributes, CfgProblem> configure_attributes(
    std::span<const Token> run, const Configuration& configuration) {
  return AttributeConfigurer(configuration).run(run);
}

}  // namespace quillon::expand
