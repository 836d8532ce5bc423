/*
 * Checks the conversion between token streams and flat C records, then the exported derive
 * functions that use it. The codec tests send streams through `encode_tokens` and back, look into
 * single records, and hand the decoder malformed ones built field by field. The export tests run
 * `quillon_derive` through `Derived`, which keeps the result alive for the test's scope and then
 * frees it. In the token text, `@3` after a token or an opening bracket sets its span.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "abi/abi_codec.h"
#include "abi/quillon_abi.h"
#include "entry/derive_quillon.h"
#include "fuzz_checks.h"
#include "support/token_text.h"

namespace quillon::abi {
namespace {

using testing::describe;
using testing::tokens;

// A failure to decode is recorded and yields no tokens, since gtest's fatal assertions need a
// function returning void. The returned tokens still borrow their text, so the buffer behind them
// must outlive their use.
std::vector<Token> decoded(const QuillonTokens& input) {
  auto result = decode_tokens(input);
  if (auto* error = get_if<String>(&result)) {
    ADD_FAILURE() << "decoding failed: " << *error;
    return {};
  }
  const Vector<Token>& tokens = get<Vector<Token>>(result);
  return std::vector<Token>(tokens.begin(), tokens.end());
}

std::string_view record_text(const EncodedTokens& encoded, std::size_t index) {
  // Checked here because a bad index would otherwise read past the records. The returned view
  // points into `encoded` and is valid only as long as that is.
  if (index >= encoded.tokens.size()) {
    ADD_FAILURE() << "no record " << index;
    return {};
  }
  const QuillonToken& record = encoded.tokens[index];
  return std::string_view(encoded.text).substr(record.text_offset, record.text_length);
}

TEST(AbiCodec, RoundTripKeepsEveryTokenAndSpan) {
  // The mix is deliberate: a raw identifier, literals with escaped quotes, nested groups, joined
  // punctuation, and empty groups, whose content size is zero.
  const TokenStream input = tokens(
      R"(#@1 [@2 repr@3 (u8@4)] pub@5 enum@6 r#type@7 { A@8 = 0x1f@9, B@10 ("a\"b"@11, 'c'@12), )"
      R"(C { x@13: Option<u8> } } ->@14 ::@15 >~>@16 [] {} ())");
  const EncodedTokens encoded = encode_tokens(input.tokens());
  EXPECT_EQ(describe(decoded(encoded.view())), describe(input.tokens()));
}

TEST(AbiCodec, ExportedResultPassesTheFuzzersChecks) {
  const TokenStream input = tokens("enum E { A(bool, bool), B { x: bool }, C(bool) }");
  const EncodedTokens records = encode_tokens(input.tokens());
  EXPECT_EQ(fuzz::check_abi_records(records.view()), "");
}

TEST(AbiCodec, EmptyStreamRoundTrips) {
  const EncodedTokens encoded = encode_tokens({});
  EXPECT_TRUE(encoded.tokens.empty());
  EXPECT_TRUE(decoded(encoded.view()).empty());
  // Null buffers are valid when their sizes are zero; `MissingBuffersAreRejected` covers the
  // nonzero sizes.
  EXPECT_TRUE(decoded(QuillonTokens{nullptr, 0, nullptr, 0}).empty());
}

TEST(AbiCodec, NumberedTokensGetTheirFullText) {
  TokenStream stream;
  stream.numbered_ident("p", 0)
      .numbered_ident("p", 4294967295u)
      .usize_literal(12)
      .unsuffixed_literal(7)
      .ident("value");
  const EncodedTokens encoded = encode_tokens(stream.tokens());
  // Fatal, because the checks below index the records directly.
  ASSERT_EQ(encoded.tokens.size(), 5u);
  EXPECT_EQ(record_text(encoded, 0), "p0");
  EXPECT_EQ(record_text(encoded, 1), "p4294967295");
  EXPECT_EQ(record_text(encoded, 2), "12usize");
  EXPECT_EQ(record_text(encoded, 3), "7");
  EXPECT_EQ(record_text(encoded, 4), "value");
  EXPECT_EQ(encoded.tokens[2].kind, QUILLON_LITERAL);
  EXPECT_EQ(encoded.tokens[0].kind, QUILLON_IDENT);
}

TEST(AbiCodec, RecordsCarryKindSpacingDelimiterAndGroupSize) {
  const EncodedTokens encoded = encode_tokens(tokens("a@3 +@4 :: [b { c }]").tokens());
  // Eight records: `a`, `+`, two for `::`, the bracket, `b`, the brace and `c`.
  ASSERT_EQ(encoded.tokens.size(), 8u);
  EXPECT_EQ(encoded.tokens[0].span, 3u);
  EXPECT_EQ(encoded.tokens[1].kind, QUILLON_PUNCT);
  EXPECT_EQ(encoded.tokens[1].punct, '+');
  EXPECT_EQ(encoded.tokens[1].span, 4u);
  EXPECT_EQ(encoded.tokens[2].detail, QUILLON_JOINT);
  EXPECT_EQ(encoded.tokens[3].detail, QUILLON_ALONE);
  EXPECT_EQ(encoded.tokens[4].kind, QUILLON_GROUP);
  EXPECT_EQ(encoded.tokens[4].detail, QUILLON_BRACKET);
  // Content size counts nested entries as well: `b`, the brace's entry and `c`.
  EXPECT_EQ(encoded.tokens[4].group_size, 3u);
  EXPECT_EQ(encoded.tokens[6].detail, QUILLON_BRACE);
  EXPECT_EQ(encoded.tokens[6].group_size, 1u);
}

// The record starts zeroed, so fields that belong to other kinds stay empty, as the decoder
// demands. The range is not checked here, which lets the tests build bad ones.
QuillonToken ident(std::uint32_t offset, std::uint32_t length) {
  QuillonToken record{};
  record.kind = QUILLON_IDENT;
  record.text_offset = offset;
  record.text_length = length;
  return record;
}

// Takes a byte rather than a `char`, so that 0xa7 arrives unchanged whether or not `char` is
// signed.
QuillonToken punct(std::uint8_t ch, std::uint8_t spacing = QUILLON_ALONE) {
  QuillonToken record{};
  record.kind = QUILLON_PUNCT;
  record.punct = ch;
  record.detail = spacing;
  return record;
}

// Sets only the claimed size; the content is whatever records the test lists next.
QuillonToken group(std::uint32_t size, std::uint8_t delimiter = QUILLON_BRACE) {
  QuillonToken record{};
  record.kind = QUILLON_GROUP;
  record.detail = delimiter;
  record.group_size = size;
  return record;
}

// Works on a copy, so a table row can spoil one field of an otherwise valid record in a single
// expression.
template <typename Change>
QuillonToken changed(QuillonToken record, Change change) {
  change(record);
  return record;
}

TEST(AbiCodec, MalformedRecordsAreRejectedWithAReason) {
  // Three bytes, so `ident(1, 3)` ends at 4, one too far, and `ident(4, 0)` starts outside even
  // though it is empty. For `ident(0xffffffff, 2)` a 32-bit sum wraps to 1 and would seem to fit.
  const std::string_view text = "abc";
  const struct {
    std::string_view name;
    // The nested group rows fit the input but not the parent. In "group past its parent" the outer
    // content ends before record 3, while the inner group at record 1 claims records 2 and 3.
    std::vector<QuillonToken> records;
    // A part of the message, not all of it; where it names a record, that index must be the
    // offending one.
    std::string_view error;
  } cases[] = {
      {"text past the buffer", {ident(1, 3)}, "record 0: text range lies outside"},
      {"offset past the buffer", {ident(4, 0)}, "record 0: text range lies outside"},
      {"offset plus length wraps 32 bits",
       {ident(0xffffffffu, 2)},
       "record 0: text range lies outside"},
      {"identifier without text",
       {ident(0, 0)},
       "record 0: identifier or literal without text"},
      {"literal with a group size",
       {changed(ident(0, 1),
                [](auto& r) { r.kind = QUILLON_LITERAL, r.group_size = 1; })},
       "record 0: identifier or literal with punctuation"},
      {"unknown kind",
       {changed(ident(0, 1), [](auto& r) { r.kind = 4; })},
       "unknown token kind"},
      {"letter as punctuation", {punct('a')}, "not ASCII punctuation"},
      {"space as punctuation", {punct(' ')}, "not ASCII punctuation"},
      {"non-ASCII punctuation", {punct(0xa7)}, "not ASCII punctuation"},
      {"NUL as punctuation", {punct(0)}, "not ASCII punctuation"},
      {"unknown spacing", {punct('+', 2)}, "spacing is neither"},
      {"punctuation with text",
       {changed(punct('+'), [](auto& r) { r.text_length = 1; })},
       "punctuation with text"},
      {"unknown delimiter", {group(0, 4)}, "unknown group delimiter"},
      {"group past the end",
       {group(2), ident(0, 1)},
       "record 0: group content runs past"},
      {"group past its parent",
       {group(2), group(2), ident(0, 1), ident(1, 1)},
       "record 1: group content runs past"},
      {"sibling group past the parent",
       {group(3), ident(0, 1), group(2), ident(0, 1), ident(0, 1)},
       "record 2: group content runs past"},
      {"error after valid records", {ident(0, 3), punct(','), ident(3, 1)}, "record 2:"},
  };
  for (const auto& c : cases) {
    const QuillonTokens input{c.records.data(), c.records.size(), text.data(),
                              text.size()};
    auto result = decode_tokens(input);
    // Fatal, since reading the message needs the error alternative; the remaining rows are then
    // skipped.
    ASSERT_TRUE(holds_alternative<String>(result)) << c.name;
    EXPECT_NE(std::string(get<String>(result)).find(c.error), std::string::npos)
        << c.name << ": " << std::string(get<String>(result));
  }
}

TEST(AbiCodec, MissingBuffersAreRejected) {
  // Valid in itself, so each call below can fail only for the buffer it lacks.
  const QuillonToken record = ident(0, 1);
  EXPECT_TRUE(
      holds_alternative<String>(decode_tokens(QuillonTokens{nullptr, 1, "a", 1})));
  EXPECT_TRUE(
      holds_alternative<String>(decode_tokens(QuillonTokens{&record, 1, nullptr, 1})));
}

TEST(AbiCodec, NestedGroupsEndingTogetherDecode) {
  // `{ ( [ a ] ) }` then `b`: three groups close at the same record.
  const std::vector<QuillonToken> records{group(3), group(2, QUILLON_PARENTHESIS),
                                          group(1, QUILLON_BRACKET), ident(0, 1),
                                          ident(1, 1)};
  // The ends coincide: 0 + 1 + 3, 1 + 1 + 2 and 2 + 1 + 1 are all 4, the index of `b`. Leaving
  // only one group there would put `b` inside another.
  const QuillonTokens input{records.data(), records.size(), "ab", 2};
  EXPECT_EQ(describe(decoded(input)), describe(tokens("{ ( [ a ] ) } b").tokens()));
}

// The exported functions, driven as the bridge drives them.
struct Derived {
  QuillonResult result{};
  explicit Derived(const QuillonTokens* input) { quillon_derive(input, &result); }
  ~Derived() { quillon_result_free(&result); }
  std::string_view message() const { return {result.message, result.message_length}; }
};

TEST(AbiExports, UnionExpandsToTheCompileError) {
  const EncodedTokens input = encode_tokens(tokens("union U@1 { a@2: u32@3 }").tokens());
  const QuillonTokens view = input.view();
  Derived derived(&view);
  // A union is reported through the output, not the status: the derive succeeds and hands the
  // compiler a `compile_error!`.
  ASSERT_EQ(derived.result.status, QUILLON_OK) << derived.message();
  EXPECT_EQ(derived.message(), "");
  EXPECT_EQ(describe(decoded(derived.result.output)),
            describe(tokens("compile_error! { " + std::string(union_error_literal) + " }")
                         .tokens()));
}

// The user sees a misused `#[quillon(...)]` at the attribute: the output
// is the compile error, spanning it, rather than a failure of the derive.
TEST(AbiExports, MisusedAttributeExpandsToACompileErrorAtIt) {
  // Span 1 is the `#` and span 2 the bracket group, so the expected output, using just these two,
  // covers the attribute from start to end and leaves out `quillon` and `S`.
  const EncodedTokens input =
      encode_tokens(tokens("#@1 [@2 quillon@3] struct S@4;").tokens());
  const QuillonTokens view = input.view();
  Derived derived(&view);
  ASSERT_EQ(derived.result.status, QUILLON_OK) << derived.message();
  EXPECT_EQ(derived.message(), "");
  EXPECT_EQ(describe(decoded(derived.result.output)),
            describe(tokens("compile_error@1 !@1"
                            R"( {@2 "expected `#[quillon(crate = \"path\")]`"@2 })")
                         .tokens()));
  EXPECT_EQ(fuzz::check_abi_records(view), "");
}

TEST(AbiExports, OutputKeepsInputSpansAndOwnsItsText) {
  // The words need no separator, because offsets and lengths divide them: `enum` is bytes 0 to 3
  // and `E` is byte 4.
  std::string text = "enumE";
  const std::vector<QuillonToken> records{
      changed(ident(0, 4), [](auto& r) { r.span = 1; }),
      changed(ident(4, 1), [](auto& r) { r.span = 2; }), group(0)};
  const QuillonTokens view{records.data(), records.size(), text.data(), text.size()};
  Derived derived(&view);
  ASSERT_EQ(derived.result.status, QUILLON_OK) << derived.message();
  // The input's buffer may go away; the output does not point into it.
  text.assign(text.size(), '?');
  // The overwrite kept the length, so a token still borrowing from `text` would now read as `?`
  // and the search for `E` would find nothing.
  const std::vector<Token> output = decoded(derived.result.output);
  // Without this flag the loop would pass on an output that never mentions `E`.
  bool named = false;
  for (const Token& token : output) {
    if (token.is_ident("E")) {
      EXPECT_EQ(token.span(), 2u);
      named = true;
    }
  }
  EXPECT_TRUE(named);
}

TEST(AbiExports, ParseFailureReportsTheFramedMessage) {
  // Well-formed records that hold no type definition: this gives the failed status, unlike a
  // union, which succeeds with an error as output.
  const EncodedTokens input = encode_tokens(tokens("fn f() {}").tokens());
  const QuillonTokens view = input.view();
  Derived derived(&view);
  EXPECT_EQ(derived.result.status, QUILLON_FAILED);
  EXPECT_TRUE(derived.message().starts_with(
      "called `Result::unwrap()` on an `Err` value: Error("))
      << derived.message();
  EXPECT_EQ(derived.result.output.token_count, 0u);
}

TEST(AbiExports, MalformedOrMissingInputIsInvalid) {
  // Here the record itself is malformed, so the status differs from that of a parse failure, and
  // the message carries the decoder's record index.
  const QuillonToken bad = punct('a');
  const QuillonTokens view{&bad, 1, "", 0};
  Derived malformed(&view);
  EXPECT_EQ(malformed.result.status, QUILLON_INVALID_INPUT);
  EXPECT_NE(malformed.message().find("record 0"), std::string_view::npos);
  // Even without an input the result is filled in, with a status and a message.
  Derived missing(nullptr);
  EXPECT_EQ(missing.result.status, QUILLON_INVALID_INPUT);
  EXPECT_FALSE(missing.message().empty());
}

TEST(AbiExports, FreeingTwiceOrNullIsHarmless) {
  const EncodedTokens input = encode_tokens(tokens("struct S;").tokens());
  const QuillonTokens view = input.view();
  // A plain result instead of `Derived`, so that the test alone decides when and how often it is
  // freed.
  QuillonResult result{};
  quillon_derive(&view, &result);
  EXPECT_EQ(result.status, QUILLON_OK);
  quillon_result_free(&result);
  // The first call clears the owner and the count, so the second finds nothing left to release.
  EXPECT_EQ(result.owner, nullptr);
  EXPECT_EQ(result.output.token_count, 0u);
  quillon_result_free(&result);
  quillon_result_free(nullptr);
  // With no result to write to, the call has nowhere to report; returning normally is the whole
  // check.
  quillon_derive(&view, nullptr);
}

}  // namespace
}  // namespace quillon::abi
