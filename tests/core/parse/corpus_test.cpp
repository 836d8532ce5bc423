// Every definition of the real-world corpus parses. Each sits alone in a
// `mod m_N { .. }`, whose braces' content is the derive's input (its
// `#[derive(..)]` attribute is an outer attribute like any other).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "entry/derive_quillon.h"
#include "parse/parse_definition.h"
#include "parse/parse_test_support.h"
#include "support/runtime_path.h"
#include "support/token_text.h"

namespace quillon {
namespace {

// The corpus lies beside the source directory, not in it, so a checkout without that sibling
// folder skips the tests below.
std::filesystem::path corpus_path() {
  return std::filesystem::path(QUILLON_SOURCE_DIR) / ".." / "shared" / "corpus" /
         "real-world.rs";
}

// Marks the entries at which some group's content ends.
std::vector<bool> group_ends(std::span<const Token> trees) {
  // One entry more than there are tokens, since a group that closes the input ends at
  // trees.size().
  std::vector<bool> ends(trees.size() + 1, false);
  for (std::size_t i = 0; i < trees.size(); ++i) {
    // A group has no closing token: its own token comes first, its content follows, and tree_size
    // counts both. A group at index 2 with three tokens inside has size 4 and marks entry 6. The
    // loop steps by single tokens, so nested groups are marked too.
    if (trees[i].is_group()) ends[i + trees[i].tree_size()] = true;
  }
  return ends;
}

// Each field type ends where the field does: before a `,`, before the `=` of
// a default value, or at the end of its group.
std::size_t misplaced_type_ends(const Definition& definition,
                                std::span<const Token> trees,
                                const std::vector<bool>& ends) {
  std::size_t misplaced = 0;
  auto check = [&](TypeTokens type) {
    // The type must be a view into the array behind `trees`, or the pointer difference means
    // nothing. The sum is the index just past the type's last token.
    const std::size_t end =
        static_cast<std::size_t>(type.data() - trees.data()) + type.size();
    // `ends` has to be asked first: a type that closes the input ends at trees.size(), where
    // `ends` has an entry but `trees` has no token.
    const bool ok = ends[end] || trees[end].is_punct(',') || trees[end].is_punct('=');
    misplaced += ok ? 0 : 1;
  };
  auto check_fields = [&](const Fields& fields) {
    for (const Field& field : fields.list) check(field.type);
  };
  if (const auto* data = get_if<StructData>(&definition.data)) check_fields(data->fields);
  if (const auto* data = get_if<EnumData>(&definition.data)) {
    for (const Variant& variant : data->variants) check_fields(variant.fields);
  }
  return misplaced;
}

TEST(ParseCorpus, EveryRealWorldDefinitionParses) {
  std::ifstream file(corpus_path(), std::ios::binary);
  if (!file) GTEST_SKIP() << "no corpus at " << corpus_path();
  const std::string source{std::istreambuf_iterator<char>(file), {}};
  const parse_testing::Input input(source);
  const std::span<const Token> trees = input.tokens();
  const std::vector<bool> ends = group_ends(trees);

  std::size_t modules = 0;
  std::size_t parsed = 0;
  // Steps over whole trees, so a `mod` nested in a group is not counted. The bound keeps the name
  // at i + 1 and the body at i + 2 within the input.
  for (std::size_t i = 0; i + 2 < trees.size(); i += trees[i].tree_size()) {
    if (!trees[i].is_ident("mod")) continue;
    const Token& body = trees[i + 2];
    ASSERT_TRUE(body.is_group(Delimiter::Brace)) << "module " << trees[i + 1].text();
    ++modules;
    // The brace token itself is left out: its content starts at i + 3 and runs for content_size
    // tokens.
    auto result = parse_definition(trees.subspan(i + 3, body.content_size()));
    if (auto* error = get_if<ParseError>(&result)) {
      ADD_FAILURE() << "module " << trees[i + 1].text() << ": " << error->message;
      continue;
    }
    const Definition& definition = get<Definition>(result);
    EXPECT_TRUE(parse_testing::types_are_input_ranges(definition, trees))
        << "module " << trees[i + 1].text();
    EXPECT_EQ(misplaced_type_ends(definition, trees, ends), 0u)
        << "module " << trees[i + 1].text();
    ++parsed;
  }
  // The fixed count catches a walk that finds too few modules; with none found, the comparison of
  // `parsed` with `modules` would still hold.
  EXPECT_EQ(modules, 2780u);
  EXPECT_EQ(parsed, modules);
  std::printf("parsed %zu of %zu corpus definitions\n", parsed, modules);
}

// Under `#[quillon(crate = "...")]` every definition's output is its output
// without it, with the path wherever that names `::quillon`.
TEST(ParseCorpus, EveryRealWorldDefinitionNamesTheRuntimeByItsPath) {
  std::ifstream file(corpus_path(), std::ios::binary);
  if (!file) GTEST_SKIP() << "no corpus at " << corpus_path();
  const std::string source{std::istreambuf_iterator<char>(file), {}};
  const parse_testing::Input input(source);
  const std::span<const Token> trees = input.tokens();
  const TokenStream attribute =
      testing::tokens(R"(#[quillon(crate = "::my_lib::quillon"@1)])");
  // Every token of the path is expected to carry span 1, the span of the string literal it is read
  // from.
  const TokenStream path = testing::tokens(":@1~:@1 my_lib@1 :@1~:@1 quillon@1");
  std::size_t compared = 0;
  for (std::size_t i = 0; i + 2 < trees.size(); i += trees[i].tree_size()) {
    if (!trees[i].is_ident("mod")) continue;
    const std::span<const Token> definition =
        trees.subspan(i + 3, trees[i + 2].content_size());
    // The attribute must stand directly before the definition in one contiguous array. Copying
    // tokens keeps the groups intact, as they hold sizes and not positions.
    std::vector<Token> renamed(attribute.tokens().begin(), attribute.tokens().end());
    renamed.insert(renamed.end(), definition.begin(), definition.end());
    const DeriveResult plain = derive_quillon(definition);
    const DeriveResult named = derive_quillon(renamed);
    // Stops the test here on a failed expansion, because the `get` calls below need both results
    // to hold a stream.
    ASSERT_TRUE(holds_alternative<TokenStream>(plain))
        << "module " << trees[i + 1].text();
    ASSERT_TRUE(holds_alternative<TokenStream>(named))
        << "module " << trees[i + 1].text();
    // The expected output is made from the plain expansion by replacing its runtime path, so this
    // test compares two expansions and does not judge whether the plain one is right.
    const TokenStream expected =
        testing::with_runtime_path(get<TokenStream>(plain).tokens(), path.tokens());
    ASSERT_EQ(testing::describe(get<TokenStream>(named).tokens()),
              testing::describe(expected.tokens()))
        << "module " << trees[i + 1].text();
    ++compared;
  }
  EXPECT_EQ(compared, 2780u);
}

}  // namespace
}  // namespace quillon
