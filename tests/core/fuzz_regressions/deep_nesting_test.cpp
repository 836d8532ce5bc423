// Definitions with token trees nested 100,000 levels deep, wherever a
// definition can hold a group: the entry and the C interface must give an
// expansion or a clear error, never overflow the stack.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "abi/abi_codec.h"
#include "abi/quillon_abi.h"
#include "entry/derive_quillon.h"
#include "fuzz_checks.h"
#include "support/token_text.h"

namespace quillon {
namespace {

// Large enough that code recursing once per level would be likely to run out of an ordinary
// thread's stack.
constexpr std::size_t depth = 100'000;

using Tokens = std::vector<Token>;

using Nest = void (*)(Tokens&);

void append(Tokens& out, std::string_view text) {
  const TokenStream stream = testing::tokens(text);
  out.insert(out.end(), stream.tokens().begin(), stream.tokens().end());
}

// `depth` groups of `delimiter`, one inside the other, around `core`; each
// level also holds `suffix` after its inner group (`[[u8; 1]; 1]`).
void append_nested(Tokens& out, Delimiter delimiter, std::string_view core,
                   std::string_view suffix = "") {
  // Both sizes are needed up front, because a group token states its content's length before that
  // content is written.
  const std::size_t core_size = testing::tokens(core).size();
  const std::size_t suffix_size = testing::tokens(suffix).size();
  for (std::size_t level = 0; level < depth; ++level) {
    // A group's length counts the groups inside it, the core, and one suffix for itself and for
    // each inner level. For two levels of `[[u8; 1]; 1]` the core is 1 token and the suffix 2, so
    // the outer group holds 1 + 1 + 2 * 2 = 6 tokens and the inner one 0 + 1 + 1 * 2 = 3.
    const std::size_t inner_levels = depth - level - 1;
    out.push_back(Token::group(
        delimiter, static_cast<std::uint32_t>(inner_levels + core_size +
                                              (inner_levels + 1) * suffix_size)));
  }
  append(out, core);
  // Groups have no closing token, so the suffixes simply follow one another; the lengths above
  // decide which level each belongs to.
  for (std::size_t level = 0; level < depth; ++level) append(out, suffix);
}

// `Option<Option<...<u8>...>>`, the closing `>`s joined as the lexer joins
// them.
void append_nested_generics(Tokens& out) {
  // Angle brackets are puncts, so this input is a flat token list: the depth appears when the type
  // is parsed, not in the token trees.
  for (std::size_t level = 0; level < depth; ++level) {
    out.push_back(Token::ident("Option"));
    out.push_back(Token::punct('<', Spacing::Alone));
  }
  out.push_back(Token::ident("u8"));
  for (std::size_t level = 0; level < depth; ++level) {
    out.push_back(Token::punct('>', level + 1 < depth ? Spacing::Joint : Spacing::Alone));
  }
}

// A group of `delimiter` around `head`, `nest`'s tokens and `tail`.
void append_group(Tokens& out, Delimiter delimiter, std::string_view head, Nest nest,
                  std::string_view tail = "") {
  // An index and not a reference, since the appends below may reallocate `out`.
  const std::size_t entry = out.size();
  out.push_back(Token::group(delimiter, 0));
  append(out, head);
  nest(out);
  append(out, tail);
  // The length is known only now, so the placeholder is replaced. It leaves out the group token
  // itself: for `struct S { a: u8 }`, `entry` is 2 and the size 6, which gives 3.
  out[entry] =
      Token::group(delimiter, static_cast<std::uint32_t>(out.size() - entry - 1));
}

// `before`, then a brace group of `field`, `nest`'s tokens and `tail`.
Tokens definition(std::string_view before, std::string_view field, Nest nest,
                  std::string_view tail = "") {
  Tokens out;
  append(out, before);
  append_group(out, Delimiter::Brace, field, nest, tail);
  return out;
}

void nested_parens_around_type(Tokens& out) {
  append_nested(out, Delimiter::Parenthesis, "u8");
}
void nested_arrays(Tokens& out) { append_nested(out, Delimiter::Bracket, "u8", "; 1"); }
// Groups without a visible delimiter, such as `macro_rules` puts around some substituted
// fragments.
void nested_invisible_groups(Tokens& out) { append_nested(out, Delimiter::None, "u8"); }
void nested_parens_around_expression(Tokens& out) {
  append_nested(out, Delimiter::Parenthesis, "1");
}
void nested_blocks(Tokens& out) { append_nested(out, Delimiter::Brace, "1"); }
void nested_empty_parens(Tokens& out) { append_nested(out, Delimiter::Parenthesis, ""); }
// Gives `#[doc(((1)))]` at full depth, with no item after it; the caller adds what the attribute
// applies to.
void attribute_with_nested_arguments(Tokens& out) {
  append(out, "#");
  append_group(out, Delimiter::Bracket, "doc", nested_parens_around_expression);
}

// Groups the grammar does not look into must not limit the nesting; types
// may nest only so deep, and their limit is a clear error.
enum class Outcome { Expansion, Failure, Either };

struct Case {
  std::string_view name;
  Tokens tokens;
  Outcome outcome;
};

Tokens joined(Nest nest, std::string_view tail) {
  Tokens out;
  nest(out);
  append(out, tail);
  return out;
}

void generic_default(Tokens& out) {
  append(out, "struct S<T =");
  nested_parens_around_type(out);
  append(out, ">;");
}

// The definition is complete at the `;`, so the nested groups are leftovers that have to be
// rejected, however deep they go.
void definition_then_nested_groups(Tokens& out) {
  append(out, "struct S;");
  nested_empty_parens(out);
}

// Nesting inside a type may hit the type limit, so those cases accept either outcome.
// Discriminants and attributes have to expand at any depth, as their groups are not looked into.
// Each call builds the large token lists anew, and the range-based loops keep the returned vector
// alive.
std::vector<Case> cases() {
  using enum Outcome;
  return {
      {"parenthesized field type",
       definition("struct S", "a:", nested_parens_around_type), Either},
      {"array field type", definition("struct S", "a:", nested_arrays), Either},
      {"invisible groups around a field type",
       definition("struct S", "a:", nested_invisible_groups), Either},
      {"nested generic arguments", definition("struct S", "a:", append_nested_generics),
       Either},
      {"generic parameter default", joined(generic_default, ""), Either},
      {"parenthesized discriminant",
       definition("enum E", "A =", nested_parens_around_expression), Expansion},
      {"block discriminant", definition("enum E", "A =", nested_blocks), Expansion},
      {"field attribute",
       definition("struct S", "", attribute_with_nested_arguments, "a: u8"), Expansion},
      {"definition attribute", joined(attribute_with_nested_arguments, "struct S;"),
       Expansion},
      {"tokens after the definition", joined(definition_then_nested_groups, ""), Failure},
  };
}

constexpr std::string_view failure_prefix =
    "called `Result::unwrap()` on an `Err` value: Error(";

// For the two strict outcomes both sides must agree: `Expansion` with true, or `Failure` with
// false, where the comparison yields false and equals `expanded`.
bool outcome_allows(Outcome outcome, bool expanded) {
  return outcome == Outcome::Either || (outcome == Outcome::Expansion) == expanded;
}

TEST(DeepNesting, EntryExpandsOrFailsClearly) {
  for (const Case& c : cases()) {
    const DeriveResult result = derive_quillon(c.tokens);
    const auto* failure = get_if<DeriveFailure>(&result);
    EXPECT_TRUE(outcome_allows(c.outcome, failure == nullptr))
        << c.name << ": " << (failure ? failure->message : "expanded");
    if (failure != nullptr) {
      EXPECT_TRUE(std::string_view(failure->message).starts_with(failure_prefix))
          << c.name << ": " << failure->message;
    }
    // The fuzzers' checks of the output: well-formed groups, copies intact.
    EXPECT_EQ(fuzz::check_derive_tokens(c.tokens), "") << c.name;
  }
}

TEST(DeepNesting, CInterfaceExpandsOrFailsClearly) {
  for (const Case& c : cases()) {
    const abi::EncodedTokens input = abi::encode_tokens(c.tokens);
    // `view` is taken from `input`, which therefore has to outlive the derive call and the record
    // check at the end of the loop.
    const QuillonTokens view = input.view();
    QuillonResult result;
    quillon_derive(&view, &result);
    // Any other status fails the test, even with a message. Which of the two a case must give is
    // not checked here but in the entry test, through `outcome_allows`.
    EXPECT_TRUE(result.status == QUILLON_OK || result.status == QUILLON_FAILED)
        << c.name << ": status " << result.status << ": "
        << std::string_view(result.message, result.message_length);
    if (result.status == QUILLON_FAILED) {
      EXPECT_TRUE(std::string_view(result.message, result.message_length)
                      .starts_with(failure_prefix))
          << c.name;
    }
    // Comes after the last read of `result.message`, and runs for successes and failures alike.
    quillon_result_free(&result);
    EXPECT_EQ(fuzz::check_abi_records(view), "") << c.name;
  }
}

}  // namespace
}  // namespace quillon
