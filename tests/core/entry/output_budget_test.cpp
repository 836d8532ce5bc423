// The budget that keeps the small form: its estimate of the small form's
// output, and the decision on both sides of the limits.
#include "entry/output_budget.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "derive_enum/derive_enum.h"
#include "derive_struct/derive_struct.h"
#include "entry/derive_quillon.h"
#include "parse/parse_definition.h"
#include "parse/parse_test_support.h"
#include "support/token_text.h"

namespace quillon {
namespace {

// The small form's output of `definition`, parsed from `input`, generated
// whatever its size.
TokenStream small_form(const Definition& definition, TokenRange input) {
  const DerivedType type = derived_type(definition, input);
  if (const auto* data = get_if<EnumData>(&definition.data)) {
    return derive_enum::generate(type, *data);
  }
  return derive_struct::generate(type, get<StructData>(definition.data));
}

Definition parsed(Span<const Token> input) {
  auto result = parse_definition(input);
  EXPECT_TRUE(holds_alternative<Definition>(result));
  return get<Definition>(std::move(result));
}

bool takes_small_form(Span<const Token> input) {
  const TokenStream out = get<TokenStream>(derive_quillon(input));
  return testing::describe(out.tokens()) ==
         testing::describe(small_form(parsed(input), input).tokens());
}

std::string repeated(std::string_view head, std::string_view item, std::size_t count,
                     std::string_view tail) {
  std::string source(head);
  for (std::size_t i = 0; i < count; ++i) {
    source += " V" + std::to_string(i);
    source += item;
  }
  return source + std::string(tail);
}

// The estimate is meant to decide, not to count: within a factor of 1.5.
void expect_estimate_near(Span<const Token> input, const std::string& what) {
  const Definition definition = parsed(input);
  const double actual = double(small_form(definition, input).size());
  const double estimate = double(estimate_small_form(definition));
  EXPECT_GT(estimate, actual / 1.5) << what;
  EXPECT_LT(estimate, actual * 1.5) << what;
}

TEST(OutputBudget, EstimateFollowsTheSmallFormsSize) {
  const std::string shapes[] = {
      "enum E { A, B, C }",
      repeated("enum E {", "(bool),", 40, "}"),
      repeated("enum E {", "(bool, X, Vec<Option<u8>>),", 30, "}"),
      repeated("enum E {", "{ a: X, b: bool },", 25, "A, B, }"),
      repeated("struct S {", ": bool,", 60, "}"),
      repeated("struct S(", ",", 0, "bool, (), [u8; 2], X);"),
      "struct U;",
  };
  for (const std::string& shape : shapes) {
    const TokenStream input = testing::tokens(shape);
    expect_estimate_near(input.tokens(), shape.substr(0, 60));
  }
}

// The line ARCHITECTURE.md gives, from both sides.
TEST(OutputBudget, SizeLimitKeepsOnlyTheSmallestDefinitions) {
  const struct {
    std::string source;
    bool small;
  } cases[] = {
      {repeated("enum E {", ",", 22, "}"), true},
      {repeated("enum E {", ",", 23, "}"), false},
      {"struct S(bool, Small, Option<bool>);", true},
      {"struct S { a: bool, b: bool, c: bool, d: bool }", true},
      {"struct S { a: bool, b: bool, c: bool, d: bool, e: bool }", false},
      // Estimated at the limit exactly, then one token over it.
      {"struct S { a: Option<u8>, b: Option<u8>, c: bool, d: bool }", true},
      {"struct S { a: Option<u8>, b: Option<u8>, c: bool, d: &bool }", false},
      {"struct W<T: Enum>(T, bool);", true},
      {"enum E { A(bool), B { x: Small, y: Option<bool> } }", true},
      {"enum E { A(bool), B(bool), C(bool) }", false},
      {"enum E { A(bool), B, C, D, E, F }", true},
      {"enum E { A(bool), B, C, D, E, F, G, H, I }", false},
  };
  for (const auto& c : cases) {
    const TokenStream input = testing::tokens(c.source);
    EXPECT_EQ(takes_small_form(input.tokens()), c.small) << c.source.substr(0, 60);
  }
}

// The table above holds one definition of each kind whose estimate is the
// limit itself (22 unit variants, the struct of two `Option<u8>`s), so that
// a token more or less in the estimate moves the line.
TEST(OutputBudget, EstimateMeetsTheLimitExactly) {
  const std::string at_the_line[] = {
      repeated("enum E {", ",", 22, "}"),
      "struct S { a: Option<u8>, b: Option<u8>, c: bool, d: bool }",
  };
  for (const std::string& source : at_the_line) {
    const TokenStream input = testing::tokens(source);
    EXPECT_EQ(estimate_small_form(parsed(input.tokens())), OutputBudget::token_limit)
        << source;
  }
}

// The size limit alone keeps the small form far inside rustc's own limits (it
// overflowed its stack on groups nested 600 to 1,000 deep and on chains of
// 10,000 to 20,000 `else if`s), within a fifth and a tenth of them: the
// largest admitted definitions of the shapes that nest deepest and chain
// longest per token. (They nest 17 deep and chain 22 `else`s.)
TEST(OutputBudget, SizeLimitKeepsTheNestingAndTheChainShallow) {
  const std::pair<std::string_view, std::string_view> shapes[] = {
      {"enum E {", "(),"}, {"enum E {", "{},"},        {"enum E {", "(u8),"},
      {"enum E {", ","},   {"enum E {", "(A, B, C),"}, {"struct S {", ": A,"},
  };
  for (const auto& [head, item] : shapes) {
    std::size_t count = 0;
    while (takes_small_form(
        testing::tokens(repeated(head, item, count + 1, "}")).tokens())) {
      ++count;
    }
    const std::string source = repeated(head, item, count, "}");
    const TokenStream input = testing::tokens(source);
    const TokenStream out = small_form(parsed(input.tokens()), input.tokens());
    std::size_t chain = 0;
    for (const Token& token : out.tokens()) chain += token.is_ident("else");
    EXPECT_GT(count, 0u) << source;
    EXPECT_LE(testing::group_depth(out.tokens()), 128u) << source;
    EXPECT_LE(chain, 1024u) << source;
  }
}

TEST(OutputBudget, SizeLimitDecidesWideVariants) {
  // Variants of many fields stay shallow; their size ends the small form.
  const std::string variant = "(bool, bool, bool),";
  const auto source = [&](std::size_t variants) {
    return repeated("enum E {", variant, variants, "}");
  };
  std::size_t variants = 1;
  for (std::string text = source(1); takes_small_form(testing::tokens(text).tokens());
       text = source(++variants)) {
  }
  EXPECT_GT(variants, 1u);
  const std::string under_source = source(variants - 1);
  const std::string over_source = source(variants);
  const TokenStream under = testing::tokens(under_source);
  const TokenStream over = testing::tokens(over_source);
  EXPECT_GT(estimate_small_form(parsed(over.tokens())), OutputBudget::token_limit);
  EXPECT_TRUE(OutputBudget::admits(estimate_small_form(parsed(under.tokens()))));
}

// tests/rust/tests/large_shapes.rs builds this family from 1 to 48 variants
// to cover both forms.
TEST(OutputBudget, TwoFieldVariantsChangeFormBetweenOneAndFortyEight) {
  const std::string few = repeated("enum E {", "(bool, Small),", 1, "}");
  const std::string many = repeated("enum E {", "(bool, Small),", 48, "}");
  EXPECT_TRUE(takes_small_form(testing::tokens(few).tokens()));
  EXPECT_FALSE(takes_small_form(testing::tokens(many).tokens()));
}

TEST(OutputBudget, CorpusDefinitionsMostlyKeepTheSmallForm) {
  const auto path = std::filesystem::path(QUILLON_SOURCE_DIR) / ".." / "shared" /
                    "corpus" / "real-world.rs";
  std::ifstream file(path, std::ios::binary);
  if (!file) GTEST_SKIP() << "no corpus at " << path;
  const std::string source{std::istreambuf_iterator<char>(file), {}};
  const parse_testing::Input corpus(source);
  const Span<const Token> trees = corpus.tokens();
  std::size_t definitions = 0;
  std::size_t linear = 0;
  std::size_t linear_structs = 0;
  for (std::size_t i = 0; i + 2 < trees.size(); i += trees[i].tree_size()) {
    if (!trees[i].is_ident("mod")) continue;
    const Span<const Token> input = trees.subspan(i + 3, trees[i + 2].content_size());
    const Definition definition = parsed(input);
    if (holds_alternative<UnionData>(definition.data)) continue;
    ++definitions;
    expect_estimate_near(input, "module " + std::string(trees[i + 1].text()));
    if (!takes_small_form(input)) {
      ++linear;
      if (holds_alternative<StructData>(definition.data)) ++linear_structs;
    }
  }
  std::printf("%zu of %zu corpus definitions take the linear form (%zu structs)\n",
              linear, definitions, linear_structs);
  // Real definitions are mostly small: about a quarter is past the limit
  // (structs of more than four fields, most of them).
  EXPECT_LT(linear * 3, definitions);
}

}  // namespace
}  // namespace quillon
