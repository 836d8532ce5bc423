// The core's vocabulary types where they can go wrong: growing while an
// argument points into the array, values that own memory moving between
// buffers and alternatives, and the edges of text.
#include "base/vocabulary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace quillon {
namespace {

TEST(Vocabulary, VectorKeepsOwningValuesAcrossGrowth) {
  Vector<String> texts;
  for (std::uint64_t i = 0; i < 100; ++i)
    texts.emplace_back(String("item ").append_decimal(i));
  Vector<String> copy = texts;
  Vector<String> moved = std::move(texts);
  EXPECT_TRUE(texts.empty());
  ASSERT_EQ(moved.size(), 100u);
  EXPECT_EQ(moved[99], "item 99");
  EXPECT_EQ(copy.at(0), "item 0");
  copy.resize(3);
  EXPECT_EQ(copy.back(), "item 2");
  EXPECT_THROW(copy.at(3), InternalError);
}

TEST(Vocabulary, VectorGrowsWhileItsArgumentPointsIntoIt) {
  // Each push and append reads from the array it grows, at every capacity.
  Vector<String> texts;
  texts.push_back("first");
  for (int i = 0; i < 40; ++i) texts.push_back(texts[0]);
  for (const String& text : texts) EXPECT_EQ(text, "first");
  Vector<int> numbers{1, 2, 3};
  for (int i = 0; i < 6; ++i) numbers.append(numbers.data(), numbers.size());
  ASSERT_EQ(numbers.size(), 3u << 6);
  EXPECT_EQ(numbers[numbers.size() - 1], 3);
  EXPECT_EQ(numbers[96], 1);
}

TEST(Vocabulary, OneOfCopiesMovesAndReplacesItsAlternative) {
  using Value = OneOf<int, String, Vector<String>>;
  Value value = Vector<String>{"a", "b"};
  Value copy = value;
  value = String("text");
  ASSERT_TRUE(holds_alternative<String>(value));
  EXPECT_EQ(get<String>(value), "text");
  ASSERT_TRUE(holds_alternative<Vector<String>>(copy));
  EXPECT_EQ(get<Vector<String>>(copy)[1], "b");
  EXPECT_EQ(get_if<int>(&copy), nullptr);
  EXPECT_THROW(get<int>(copy), InternalError);
  Value taken = std::move(copy);
  EXPECT_EQ(visit([](const auto& held) { return sizeof(held); }, taken),
            sizeof(Vector<String>));
  Value number;  // the first alternative, value-initialised
  EXPECT_EQ(get<int>(number), 0);
}

TEST(Vocabulary, TextEdges) {
  const StringView text = "r#type";
  EXPECT_TRUE(text.starts_with("r#"));
  EXPECT_FALSE(StringView("r").starts_with("r#"));
  EXPECT_EQ(text.substr(2), "type");
  EXPECT_EQ(text.substr(9), "");
  EXPECT_EQ(text.substr(2, 100), "type");
  EXPECT_EQ(String().append_decimal(0), "0");
  EXPECT_EQ(String().append_decimal(UINT64_MAX), "18446744073709551615");
  EXPECT_EQ(std::string(String("a") + "bc"), "abc");
  EXPECT_FALSE(StringView("ab") == StringView("abc"));
}

}  // namespace
}  // namespace quillon
