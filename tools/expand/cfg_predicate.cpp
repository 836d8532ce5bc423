/*
 * Evaluates cfg predicates to true, false or a problem, and parses the textual arguments that
 * describe a configuration. Configuration::evaluate builds an Evaluator for one predicate, which
 * walks `all`, `any` and `not` recursively and asks Configuration::is_set about each plain name or
 * name-value pair. Malformed and undecidable parts both travel upwards as Truth::Unknown, while
 * the Evaluator remembers the first problem of each sort. A malformed part always wins over the
 * computed result, but an undecidable one matters only if the result depends on it. The target's
 * own list is fetched when a name first needs it.
 */
#include "cfg_predicate.h"

#include <algorithm>

#include "raw_printer.h"
#include "rust_lexer.h"
#include "string_value.h"

namespace quillon::expand {
namespace {

// The names rustc sets from the target on stable Rust: false when the
// target's list (`rustc --print cfg`) lacks them.
constexpr std::string_view kTargetNames[] = {
    "unix",           "windows",           "panic",      "target_abi",
    "target_arch",    "target_endian",     "target_env", "target_family",
    "target_feature", "target_has_atomic", "target_os",  "target_pointer_width",
    "target_vendor"};

// Set only by other tools or crate types than a build of a library or binary.
constexpr std::string_view kOtherToolNames[] = {"doc",  "doctest", "clippy",
                                                "miri", "rustfmt", "proc_macro"};

bool contains(std::span<const std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Name and value must both match, and a missing value equals only a missing value: a bare
// `feature` does not match an entry `feature = "a"`.
bool has(const std::vector<CfgEntry>& entries, std::string_view name,
         const std::optional<std::string>& value) {
  return std::any_of(entries.begin(), entries.end(), [&](const CfgEntry& entry) {
    return entry.name == name && entry.value == value;
  });
}

// `group` must be the index of a group token. The result is a view into `tokens`, empty for an
// empty group.
std::span<const Token> content_of(std::span<const Token> tokens, std::size_t group) {
  return tokens.subspan(group + 1, tokens[group].content_size());
}

// Deeper predicates are refused rather than risking the stack.
constexpr unsigned kMaxDepth = 256;

// Unknown stands for malformed as well as undecidable; the Evaluator's two optionals tell which it
// was.
enum class Truth { False, True, Unknown };

Truth truth_of(bool value) { return value ? Truth::True : Truth::False; }

// Meant for a single predicate: the recorded problems are never cleared, so a second call would
// report those of the first. The configuration is held by reference and must outlive the object.
class Evaluator {
 public:
  explicit Evaluator(const Configuration& configuration)
      : configuration_(configuration) {}

  // `around` is the token to blame when there is none inside to point at; it is null for an empty
  // top-level predicate.
  std::variant<bool, CfgProblem> evaluate_one(std::span<const Token> content,
                                              const Token* around) {
    // A trailing comma is accepted, as `unix,` still splits into one part.
    const auto parts = split_at_commas(content);
    if (parts.size() != 1) {
      return CfgProblem{around, parts.empty() ? "`cfg` needs a predicate"
                                              : "`cfg` takes one predicate; combine them "
                                                "with `all(...)` or `any(...)`"};
    }
    const Truth truth = evaluate(parts[0], around, 0);
    // Checked before the truth value, so `any(true, foo(x))` is an error for its unknown operator
    // although `true` already settles it.
    if (invalid_) return *invalid_;
    // With nothing malformed, Unknown can only stem from lookup, which has filled undecided_ by
    // then.
    if (truth == Truth::Unknown) return *undecided_;
    return truth == Truth::True;
  }

 private:
  Truth evaluate(std::span<const Token> predicate, const Token* around, unsigned depth) {
    if (predicate.empty()) return fail(around, "expected a cfg predicate");
    const Token& name = predicate[0];
    if (!name.is_ident()) return fail(&name, "expected a cfg predicate, an identifier");
    // The outermost predicate has depth 0 and each operator adds one, so depth 256 is still
    // accepted and 257 is refused.
    if (depth > kMaxDepth) return fail(&name, "cfg predicate nested too deeply");
    if (predicate.size() == 1) return lookup(predicate, std::nullopt);
    const Token& second = predicate[1];
    // The group has to be the last thing in the predicate; its tree size plus the name must cover
    // all tokens.
    if (second.is_group(Delimiter::Parenthesis) &&
        predicate.size() == 1 + second.tree_size()) {
      return combine(name, content_of(predicate, 1), depth);
    }
    // The `=` must stand alone, so `==` and `=>`, whose first character is joint, end in the error
    // at the bottom.
    if (second.is_punct('=') && second.spacing() == Spacing::Alone) {
      // A value and more: the compiler wants a `,` after the value.
      const std::size_t after_value =
          predicate.size() > 2 ? 2 + predicate[2].tree_size() : 3;
      // For `feature = "a" "b"` after_value is 2 + 1 = 3 and the size is 4, so the error points at
      // `"b"`. With nothing after the `=` the fallback of 3 exceeds the size of 2, which leaves
      // that case to the check below.
      if (predicate.size() > after_value) {
        return fail(&predicate[after_value], "expected `,` after a cfg value");
      }
      std::optional<std::string> value;
      if (predicate.size() == 3 && predicate[2].is_literal()) {
        value = lexer::string_literal_value(predicate[2].text());
      }
      // Without a value, the `=` is where it is missing.
      const Token* value_at = predicate.size() > 2 ? &predicate[2] : &second;
      if (!value) return fail(value_at, "a cfg value must be a string literal");
      return lookup(predicate, std::move(value));
    }
    return fail(&second, "expected `=`, `(...)`, `,` or the end after `" +
                             std::string(name.text()) + "` in a cfg predicate");
  }

  Truth combine(const Token& op, std::span<const Token> list, unsigned depth) {
    const auto parts = split_at_commas(list);
    if (op.is_ident("not")) {
      if (parts.size() != 1) return fail(&op, "`not(...)` takes exactly one predicate");
      const Truth inner = evaluate(parts[0], &op, depth + 1);
      // Negating an undecided operand leaves it undecided.
      return inner == Truth::Unknown ? inner : truth_of(inner == Truth::False);
    }
    const bool is_all = op.is_ident("all");
    if (!is_all && !op.is_ident("any")) {
      return fail(&op, "unknown cfg operator `" + std::string(op.text()) +
                           "`; expected `all`, `any` or `not`");
    }
    // Every operand is evaluated, so that a malformed one is reported even
    // where the result is already known; an undecidable one does not matter
    // then.
    bool unknown = false;
    // One false operand settles `all` and one true operand settles `any`. So `any(x, true)` is
    // true even if `x` is undecidable, while `all(x, true)` stays unknown. With no operands,
    // `all()` is true and `any()` is false.
    bool decisive = false;
    for (std::span<const Token> part : parts) {
      const Truth truth = evaluate(part, &op, depth + 1);
      if (truth == Truth::Unknown) unknown = true;
      if (truth == (is_all ? Truth::False : Truth::True)) decisive = true;
    }
    if (decisive) return truth_of(!is_all);
    return unknown ? Truth::Unknown : truth_of(is_all);
  }

  Truth lookup(std::span<const Token> predicate,
               const std::optional<std::string>& value) {
    const Token& name = predicate[0];
    // `true` and `false` are constants only without a value; `true = "x"` is looked up like any
    // other name.
    if (!value && name.is_ident("true")) return Truth::True;
    if (!value && name.is_ident("false")) return Truth::False;
    std::string why;
    const auto set = configuration_.is_set(name.text(), value, why);
    if (set) return truth_of(*set);
    // Only the first undecidable name is kept, and evaluation goes on, since an enclosing operator
    // may still make it irrelevant. The final `true` flags the problem as undecidable; fail leaves
    // that field at its default.
    if (!undecided_) {
      undecided_ = CfgProblem{
          &name, "cannot decide `cfg(" + print_raw(predicate) + ")`: " + why, true};
    }
    return Truth::Unknown;
  }

  // Later errors are ignored in favour of the first. Returning Unknown lets callers leave with
  // `return fail(...)`.
  Truth fail(const Token* at, std::string message) {
    if (!invalid_) invalid_ = CfgProblem{at, std::move(message)};
    return Truth::Unknown;
  }

  const Configuration& configuration_;
  std::optional<CfgProblem> invalid_;
  std::optional<CfgProblem> undecided_;
};

// `argument` lexed into its tokens, when it lexes.
std::optional<lexer::Lexed> lex_argument(std::string_view argument) {
  auto lexed = lexer::lex(argument);
  if (auto* tokens = std::get_if<lexer::Lexed>(&lexed)) return std::move(*tokens);
  return std::nullopt;
}

}  // namespace

// Stepping by tree size skips commas inside groups. A trailing comma adds no part, but `a,,b`
// gives three parts with an empty one in the middle, which evaluate then rejects. The parts are
// views into `tokens`.
std::vector<std::span<const Token>> split_at_commas(std::span<const Token> tokens) {
  std::vector<std::span<const Token>> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i < tokens.size(); i += tokens[i].tree_size()) {
    if (tokens[i].is_punct(',')) {
      parts.push_back(tokens.subspan(start, i - start));
      start = i + 1;
    }
  }
  if (start < tokens.size()) parts.push_back(tokens.subspan(start));
  return parts;
}

// Accepts `name` or `name="value"` and nothing else; a value that is not a string literal refuses
// the whole argument.
std::optional<CfgEntry> parse_cfg_entry(std::string_view argument) {
  const auto lexed = lex_argument(argument);
  if (!lexed) return std::nullopt;
  const std::vector<Token>& tokens = lexed->tokens;
  if (tokens.empty() || !tokens[0].is_ident()) return std::nullopt;
  CfgEntry entry{std::string(tokens[0].text()), std::nullopt};
  if (tokens.size() == 1) return entry;
  if (tokens.size() != 3 || !tokens[1].is_punct('=') ||
      tokens[1].spacing() != Spacing::Alone || !tokens[2].is_literal()) {
    return std::nullopt;
  }
  entry.value = lexer::string_literal_value(tokens[2].text());
  if (!entry.value) return std::nullopt;
  return entry;
}

// `cfg(foo, values("a"))` yields just `foo`: what stands inside `values(...)` is not examined.
// `cfg()` yields an empty list, which differs from the nullopt of a malformed argument.
std::optional<std::vector<std::string>> parse_check_cfg(std::string_view argument) {
  const auto lexed = lex_argument(argument);
  if (!lexed) return std::nullopt;
  const std::span<const Token> tokens = lexed->tokens;
  if (tokens.size() < 2 || !tokens[0].is_ident("cfg") ||
      !tokens[1].is_group(Delimiter::Parenthesis) ||
      tokens.size() != 1 + tokens[1].tree_size()) {
    return std::nullopt;
  }
  std::vector<std::string> names;
  for (std::span<const Token> part : split_at_commas(content_of(tokens, 1))) {
    if (part.size() == 1 && part[0].is_ident()) {
      names.emplace_back(part[0].text());
    } else if (part.size() < 2 || !part[0].is_ident("values") ||
               !part[1].is_group(Delimiter::Parenthesis) ||
               part.size() != 1 + part[1].tree_size()) {
      return std::nullopt;
    }
  }
  return names;
}

// A returned problem points into `predicate`, so the tokens must outlive it.
std::variant<bool, CfgProblem> Configuration::evaluate(
    std::span<const Token> predicate) const {
  return Evaluator(*this).evaluate_one(predicate,
                                       predicate.empty() ? nullptr : &predicate[0]);
}

// The order of these checks decides: `test` and `debug_assertions` follow their own flags even if
// `set` has an entry of that name, whereas an entry for `doc` or a target name takes effect before
// the built-in lists are consulted.
std::optional<bool> Configuration::is_set(std::string_view name,
                                          const std::optional<std::string>& value,
                                          std::string& why) const {
  if (name == "test") return !value && settings_.test;
  if (name == "debug_assertions") return !value && settings_.debug_assertions;
  if (has(settings_.set, name, value)) return true;
  if (contains(kOtherToolNames, name)) return false;
  if (contains(kTargetNames, name)) {
    if (const std::vector<CfgEntry>* target_set = target())
      return has(*target_set, name, value);
    why = "`rustc --print cfg` did not tell the target's `" + std::string(name) +
          "` (is rustc on the PATH, or RUSTC set?)";
    return std::nullopt;
  }
  // A name that is declared, or set with some other value, is known, so a miss is a definite
  // false: with only `feature = "a"` set, `feature = "b"` is false rather than undecided.
  const bool known =
      std::any_of(settings_.set.begin(), settings_.set.end(),
                  [&](const CfgEntry& entry) { return entry.name == name; }) ||
      std::find(settings_.declared.begin(), settings_.declared.end(), name) !=
          settings_.declared.end();
  if (known) return false;
  const std::string argument =
      std::string(name) + (value ? "=\"" + *value + "\"" : std::string());
  why = "nothing sets `" + std::string(name) + "`; pass --cfg '" + argument +
        "' if the build sets it, or --check-cfg 'cfg(" + std::string(name) +
        ")' if it leaves it unset";
  return std::nullopt;
}

const std::vector<CfgEntry>* Configuration::target() const {
  // The outer optional records that the query was made, the inner one whether it produced a list.
  // A failed or absent query is remembered too, so it is not repeated for every name.
  if (!target_) target_ = target_query_ ? target_query_() : std::nullopt;
  return *target_ ? &**target_ : nullptr;
}

}  // namespace quillon::expand
