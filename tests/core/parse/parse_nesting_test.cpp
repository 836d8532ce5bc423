// Nesting 100,000 levels deep neither overflows the stack nor takes more than
// linear time: types, bounds and groups are skipped by one loop, whatever
// their depth.
#include <gtest/gtest.h>

#include <string>

#include "parse/parse_definition.h"
#include "parse/parse_test_support.h"

namespace quillon {
namespace {

using parse_testing::parse_summary;

constexpr std::size_t deep = 100'000;

// Reserving the final length first means that sources of over a million characters are built
// without reallocating. Zero times gives an empty string.
std::string repeat(std::string_view text, std::size_t times) {
  std::string out;
  out.reserve(text.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// `open` × depth, `middle`, `close` × depth.
std::string nested(std::string_view open, std::string_view middle, std::string_view close,
                   std::size_t depth) {
  return repeat(open, depth) + std::string(middle) + repeat(close, depth);
}

// Each source must parse, and only the start of its summary is compared, since the whole line is
// as deep as the input. A rejected source fails too: its summary starts with `error:`, which
// matches no row.
TEST(ParseNesting, DeepTypesAndBoundsParse) {
  const struct {
    std::string source;
    std::string_view model_start;
  } cases[] = {
      {"struct S(" + nested("Vec<", "u8", ">", deep) + ");", "struct S (Vec < Vec"},
      {"struct S(" + nested("(", "u8", ")", deep) + ");", "struct S (( ( ("},
      {"struct S(" + nested("[", "u8", "; 1]", deep) + ");", "struct S ([ [ ["},
      {"struct S(" + nested("<", "T", " as X>::Y", deep) + ");", "struct S (<<<<"},
      {"struct S(" + repeat("fn() -> ", deep) + "u8);", "struct S (fn ( ) -> fn"},
      {"struct S(" + nested("Box<dyn Fn(", "u8", ")>", deep) + ");",
       "struct S (Box < dyn"},
      {"struct S<T: " + nested("(", "Copy", ")", deep) + ">(T);", "struct S (T)"},
      {"struct S<T>(T) where T: " + nested("A<", "u8", ">", deep) + ";", "struct S (T)"},
      {"struct S<T = " + nested("A<", "u8", ">", deep) + ">(T);", "struct S (T)"},
      {"enum E { A(" + nested("&Option<", "u8", ">", deep) + ") }",
       "enum E { A (& Option"},
      {"enum E { A = " + nested("f::<", "u8", ">", deep) + "(), B }", "enum E { A | B }"},
  };
  // A summary shorter than `model_start` is compared as it is, because `substr` clamps the length.
  // Only the first 40 characters of the source go into a failure message, which would otherwise
  // run to the full nested text.
  for (const auto& c : cases) {
    EXPECT_EQ(parse_summary(c.source).substr(0, c.model_start.size()), c.model_start)
        << c.source.substr(0, 40);
  }
}

// Each level adds three tokens, `Vec`, `<` and `>`, and the innermost `u8` adds one. At depth 2,
// `Vec<Vec<u8>>` has 3 * 2 + 1 = 7 tokens; here the first field has 300,001. The second field
// shows that the comma after the last `>` still splits.
TEST(ParseNesting, ADeepTypeIsOneRangeOfItsTokens) {
  const std::string type = nested("Vec<", "u8", ">", deep);
  const parse_testing::Input input("struct S(" + type + ", u8);");
  auto parsed = parse_definition(input.tokens());
  // The assertion leaves the test on a parse error, so the `get` calls below run only on a
  // `Definition`. The size check does the same for the two indexed fields.
  ASSERT_TRUE(holds_alternative<Definition>(parsed));
  const auto& fields = get<StructData>(get<Definition>(parsed).data).fields.list;
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0].type.size(), 3 * deep + 1);
  EXPECT_EQ(fields[1].type.size(), 1u);
}

// Rows with an empty `model` would print a type as long as their input, so they are checked only
// for the eight characters `struct S`, which an `error:` summary does not have. The other rows
// have short summaries, because discriminants, attributes and names print no nesting, and are
// compared whole.
TEST(ParseNesting, PrefixesAndOpaqueGroupsCostNoDepth) {
  const struct {
    std::string source;
    std::string_view model;
  } cases[] = {
      {"struct S(" + repeat("&", deep) + "u8);", ""},
      {"struct S(" + repeat("*const ", deep) + "u8);", ""},
      {"enum E { A = " + nested("(", "1", ")", deep) + ", B }", "enum E { A | B }"},
      {"enum E { A = " + nested("{", "1", "}", deep) + " }", "enum E { A }"},
      {"#[a" + nested("(", "", ")", deep) + "] struct S;", "struct S;"},
      {"struct S([u8; " + nested("[", "1", "]", deep) + "]);", ""},
      {"struct S(m!" + nested("(", "", ")", deep) + ");", ""},
      {"struct S(" + nested("$(", "u8", ")", deep) + ");", ""},
      {"struct " + nested("$(", "S", ")", deep) + ";", "struct S;"},
      // Empty fragments are nothing: no field at all.
      {"struct S(" + nested("$(", "", ")", deep) + ");", "struct S ()"},
  };
  for (const auto& c : cases) {
    const std::string summary = parse_summary(c.source);
    if (c.model.empty()) {
      EXPECT_EQ(summary.substr(0, 8), "struct S") << c.source.substr(0, 40);
    } else {
      EXPECT_EQ(summary, c.model) << c.source.substr(0, 40);
    }
  }
}

TEST(ParseNesting, DeepGroupsAnywhereNeverCrash) {
  // Unbalanced or misplaced deep nesting: any message, but a message.
  const std::string sources[] = {
      nested("(", "", ")", deep),
      "struct S { a: " + nested("{", "", "}", deep) + " }",
      "enum E " + nested("{", "A", "}", deep),
      "struct S<" + nested("(", "", ")", deep) + ">;",
      "struct S(" + nested("$(", "", ")", deep) + " u8; u8);",
  };
  // The six characters `error:` are all that is compared, so the wording of a message can change
  // freely. A source that parsed would begin with `struct` or `enum` and fail.
  for (const std::string& source : sources) {
    EXPECT_EQ(parse_summary(source).substr(0, 6), "error:") << source.substr(0, 40);
  }
}

}  // namespace
}  // namespace quillon
