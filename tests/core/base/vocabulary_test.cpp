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
  EXPECT_EQ(copy[0], "item 0");
  copy.resize(3);
  EXPECT_EQ(copy.back(), "item 2");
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
  // Elements copied as bytes take the untyped push when the array is full.
  Vector<int> repeated{5};
  for (int i = 0; i < 40; ++i) repeated.push_back(repeated.back());
  ASSERT_EQ(repeated.size(), 41u);
  for (int value : repeated) EXPECT_EQ(value, 5);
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
  ASSERT_TRUE(holds_alternative<Vector<String>>(taken));
  EXPECT_EQ(get<Vector<String>>(taken)[1], "b");
  Value number;  // the first alternative, value-initialised
  EXPECT_EQ(get<int>(number), 0);
}

// Counts the values alive and marks the ones moved from, so that a
// destructor missed or run twice, or a move that copies, shows.
struct Tracked {
  static inline int live = 0;
  int value = 0;
  bool moved_from = false;

  Tracked() { ++live; }
  explicit Tracked(int initial) : value(initial) { ++live; }
  Tracked(const Tracked& other) : value(other.value) { ++live; }
  Tracked(Tracked&& other) noexcept : value(other.value) {
    other.moved_from = true;
    ++live;
  }
  Tracked& operator=(const Tracked& other) {
    value = other.value;
    moved_from = false;
    return *this;
  }
  Tracked& operator=(Tracked&& other) noexcept {
    value = other.value;
    moved_from = false;
    other.moved_from = true;
    return *this;
  }
  ~Tracked() { --live; }
};

TEST(Vocabulary, VectorDestroysWhatItDropsAndOnlyThat) {
  {
    Vector<Tracked> values;
    for (int i = 0; i < 10; ++i) values.emplace_back(i);
    EXPECT_EQ(Tracked::live, 10);  // growing destroyed the moved-from elements
    const std::size_t capacity = values.capacity();
    values.resize(4);
    EXPECT_EQ(Tracked::live, 4);
    EXPECT_EQ(values.capacity(), capacity);  // shrinking keeps the storage
    EXPECT_EQ(values.back().value, 3);
    values.resize(6);
    EXPECT_EQ(values[4].value, 0);
    EXPECT_EQ(values[5].value, 0);
    values.pop_back();
    EXPECT_EQ(Tracked::live, 5);

    Vector<Tracked>& alias = values;
    values = alias;
    values = std::move(alias);
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[3].value, 3);
    EXPECT_FALSE(values[3].moved_from);
    EXPECT_EQ(Tracked::live, 5);

    Vector<Tracked> moved = std::move(values);
    EXPECT_EQ(Tracked::live, 5);  // the elements moved with their buffer
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(values.capacity(), 0u);
    values.emplace_back(7);  // and the vector moved from is usable again
    EXPECT_EQ(values[0].value, 7);
    values = std::move(moved);  // so is one moved from by assignment
    EXPECT_EQ(Tracked::live, 5);
    ASSERT_TRUE(moved.empty());
    EXPECT_EQ(moved.capacity(), 0u);
    moved.emplace_back(8);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].value, 8);
    values.clear();
    EXPECT_EQ(Tracked::live, 1);
  }
  EXPECT_EQ(Tracked::live, 0);
  // Elements copied as bytes are value-initialised again after a shrink.
  Vector<int> numbers{1, 2, 3};
  numbers.resize(1);
  numbers.resize(3);
  EXPECT_EQ(numbers[1], 0);
  EXPECT_EQ(numbers[2], 0);
}

TEST(Vocabulary, OneOfDestroysAndMovesTheAlternativeItHolds) {
  {
    using Value = OneOf<int, Tracked>;
    Value value = Tracked(5);
    EXPECT_EQ(Tracked::live, 1);
    Value moved = std::move(value);
    EXPECT_EQ(Tracked::live, 2);  // a move leaves a moved-from alternative
    EXPECT_TRUE(get<Tracked>(value).moved_from);
    EXPECT_EQ(get<Tracked>(moved).value, 5);
    EXPECT_FALSE(get<Tracked>(moved).moved_from);
    value = 3;  // replacing destroys the alternative held
    EXPECT_EQ(Tracked::live, 1);
    EXPECT_EQ(get<int>(value), 3);

    Value& alias = moved;
    moved = alias;
    moved = std::move(alias);
    EXPECT_EQ(get<Tracked>(moved).value, 5);
    EXPECT_FALSE(get<Tracked>(moved).moved_from);
    EXPECT_EQ(Tracked::live, 1);

    value = moved;
    EXPECT_EQ(Tracked::live, 2);
    value = 4;
    moved = std::move(value);
    EXPECT_EQ(Tracked::live, 0);
    EXPECT_EQ(get<int>(moved), 4);
    value = Tracked(6);
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(Vocabulary, ADefaultOneOfBuildsItsFirstAlternativeOnly) {
  {
    const OneOf<int, Tracked> number;
    EXPECT_EQ(Tracked::live, 0);
    ASSERT_TRUE(holds_alternative<int>(number));
    EXPECT_EQ(get<int>(number), 0);
    const OneOf<Tracked, int> tracked;
    EXPECT_EQ(Tracked::live, 1);
    ASSERT_TRUE(holds_alternative<Tracked>(tracked));
    EXPECT_EQ(get<Tracked>(tracked).value, 0);
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(Vocabulary, SpanViewsWithoutOwning) {
  Vector<int> numbers{1, 2, 3, 4, 5};
  const Span<int> all = numbers;
  all[0] = 10;  // a view: a write reaches the vector
  EXPECT_EQ(numbers[0], 10);
  const Vector<int>& constant = numbers;
  const Span<const int> view = constant;
  EXPECT_EQ(view.data(), numbers.data());
  EXPECT_EQ(view.subspan(1).size(), 4u);
  EXPECT_EQ(view.subspan(1).front(), 2);
  EXPECT_EQ(view.subspan(1, 2).back(), 3);
  EXPECT_TRUE(view.subspan(5).empty());
  const Span<const int> inner(view.begin() + 1, view.end() - 1);
  EXPECT_EQ(inner.size(), 3u);
  EXPECT_EQ(inner.back(), 4);
  int raw[] = {7, 8, 9};
  const Span<int> array = raw;
  EXPECT_EQ(array.size(), 3u);
  EXPECT_EQ(&array.back(), &raw[2]);
  const Span<int> none;
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.begin(), none.end());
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
