/*
 * Checks the evaluation of `cfg(...)` predicates and the parsing of the command-line forms that
 * feed it. `evaluate` lexes a predicate, asks a fixed `Configuration` about the tokens and turns
 * the boolean or the problem into text, so that one table can hold both outcomes. The remaining
 * tests call `parse_cfg_entry` and `parse_check_cfg` directly, where an empty optional means the
 * text was refused.
 */
#include "cfg_predicate.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "rust_lexer.h"

namespace quillon::expand {
namespace {

// "true", "false" or "error: " and the message, for the predicate inside
// `cfg(...)`, with `unix` and `target_os = "linux"` set for the target,
// `feature = "a"` set by --cfg and `declared` declared by --check-cfg.
std::string evaluate(std::string_view predicate) {
  // Kept in a named variable because `lexed` below is a reference into it.
  auto lexed_or_error = lexer::lex(predicate);
  const lexer::Lexed& lexed = std::get<lexer::Lexed>(lexed_or_error);
  const Configuration configuration(
      BuildSettings{{{"feature", "a"}}, {"declared"}, false, true}, [] {
        // The target's own entries arrive through a callback that returns an optional; here it has
        // a value, so a target that cannot be queried is not covered.
        return std::optional<std::vector<CfgEntry>>(
            {{"unix", std::nullopt}, {"target_os", "linux"}});
      });
  auto result = configuration.evaluate(lexed.tokens);
  if (auto* problem = std::get_if<CfgProblem>(&result))
    return "error: " + problem->message;
  return std::get<bool>(result) ? "true" : "false";
}

TEST(CfgPredicate, EvaluatesLikeRustc) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"all()", "true"},
      {"any()", "false"},
      {"not(any())", "true"},
      {"true", "true"},
      {"false", "false"},
      {"all(unix, not(windows))", "true"},
      {"target_os = \"linux\"", "true"},
      {"target_os = \"li\\x6eu\\u{78}\"", "true"},
      {"target_os = r#\"linux\"#", "true"},
      {"target_os = \"macos\"", "false"},
      {"target_os", "false"},  // a name with a value is not set by itself
      {"feature = \"a\"", "true"},
      {"feature = \"b\"", "false"},
      {"declared", "false"},
      {"test", "false"},
      {"debug_assertions", "true"},
      {"doc", "false"},
      // Three-valued: an undecidable operand matters only when nothing else
      // decides.
      {"any(unix, docsrs)", "true"},
      {"all(windows, docsrs)", "false"},
      {"all(unix, docsrs)",
       "error: cannot decide `cfg(docsrs)`: nothing sets `docsrs`; pass --cfg 'docsrs' "
       "if "
       "the build sets it, or --check-cfg 'cfg(docsrs)' if it leaves it unset"},
      {"not(docsrs)",
       "error: cannot decide `cfg(docsrs)`: nothing sets `docsrs`; pass --cfg "
       "'docsrs' if the build sets it, or --check-cfg 'cfg(docsrs)' if it "
       "leaves it unset"},
      // Malformed operands are errors even when the result is known.
      {"any(unix, version(\"1.80\"))",
       "error: unknown cfg operator `version`; expected `all`, `any` or `not`"},
      {"", "error: `cfg` needs a predicate"},
      {"unix, windows",
       "error: `cfg` takes one predicate; combine them with `all(...)` or `any(...)`"},
      {"not(unix, windows)", "error: `not(...)` takes exactly one predicate"},
      {"target_os = 1", "error: a cfg value must be a string literal"},
      {"target_os = b\"linux\"", "error: a cfg value must be a string literal"},
      {"target_os =", "error: a cfg value must be a string literal"},
      {"a::b",
       "error: expected `=`, `(...)`, `,` or the end after `a` in a cfg predicate"},
      {"\"unix\"", "error: expected a cfg predicate, an identifier"},
  };
  for (const auto& [predicate, expected] : cases) {
    EXPECT_EQ(evaluate(predicate), expected) << predicate;
  }
  // An even number of negations, so without a depth limit the answer would be "true"; the error
  // shows that the limit was applied.
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "not(";
  deep += "unix" + std::string(300, ')');
  EXPECT_EQ(evaluate(deep), "error: cfg predicate nested too deeply");
}

// `target_abi=""` yields an empty string as value, which is not the same entry as a name with no
// value.
TEST(CfgPredicate, ParsesRustcCommandLineSyntax) {
  EXPECT_EQ(parse_cfg_entry("unix"), (CfgEntry{"unix", std::nullopt}));
  EXPECT_EQ(parse_cfg_entry("feature=\"serde\""), (CfgEntry{"feature", "serde"}));
  EXPECT_EQ(parse_cfg_entry("target_abi=\"\""), (CfgEntry{"target_abi", ""}));
  // The text has to match as a whole: a valid start followed by more, as in `a="x"y`, is refused
  // rather than cut short.
  for (std::string_view bad : {"", "feature=", "feature==\"x\"", "a b", "\"x\"", "a=1",
                               "a=\"x\"y", "a=\"unterminated"}) {
    EXPECT_EQ(parse_cfg_entry(bad), std::nullopt) << bad;
  }
  // Just the names are kept; `values(...)` is accepted and dropped.
  EXPECT_EQ(parse_check_cfg("cfg(feature, docsrs, values(\"a\", none()))"),
            (std::vector<std::string>{"feature", "docsrs"}));
  // An empty list is a valid result, distinct from the `nullopt` of a refused text.
  EXPECT_EQ(parse_check_cfg("cfg()"), std::vector<std::string>{});
  for (std::string_view bad : {"feature", "cfg(a::b)", "cfg(a) x", "names(a)"}) {
    EXPECT_EQ(parse_check_cfg(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace quillon::expand
