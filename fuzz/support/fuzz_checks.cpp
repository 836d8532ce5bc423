/*
 * Runs one fuzz input through the derive and returns the first broken rule as text, an empty
 * string meaning none was found. Inputs arrive by two routes. Token trees and lexed source end in
 * check_spanned_derive, which relies on token k carrying span k + 1 so that a span in the output
 * leads back to its input token. Records go through the exported C functions: the result is
 * checked on its own, compared with a second, direct derivation, then freed twice. The checks
 * share no state; they pass problem strings along and stop at the first non-empty one.
 */
#include "fuzz_checks.h"

#include <algorithm>
#include <string_view>
#include <variant>
#include <vector>

#include "abi/abi_codec.h"
#include "abi/quillon_abi.h"
#include "entry/derive_quillon.h"
#include "entry/failure_message.h"
#include "fuzz_record_decoder.h"
#include "fuzz_tree_decoder.h"
#include "rust_lexer.h"

namespace quillon::fuzz {
namespace {

// Ends in an open parenthesis, which is why failure_problem also requires a closing one.
constexpr std::string_view failure_prefix =
    "called `Result::unwrap()` on an `Err` value: Error(";

// Punctuation the core writes itself; anything else must be a copy.
constexpr std::string_view own_punctuation = "#!<>:;,=+-*/%.&";

std::string at(std::size_t index, std::string_view what) {
  return "output entry " + std::to_string(index) + ": " + std::string(what);
}

// Compares one entry, not a whole subtree: groups match on delimiter and content size alone,
// because the tokens inside them are output entries that get their own check.
bool same_tree_entry(const Token& a, const Token& b) {
  if (a.kind() != b.kind() || a.span() != b.span()) return false;
  switch (a.kind()) {
    case TokenKind::Ident:
    case TokenKind::Literal:
      return a.text() == b.text() && a.is_numbered() == b.is_numbered() &&
             (!a.is_numbered() || a.number() == b.number());
    case TokenKind::Punct:
      return a.punct_char() == b.punct_char() && a.spacing() == b.spacing();
    case TokenKind::Group:
      return a.delimiter() == b.delimiter() && a.content_size() == b.content_size();
  }
  return false;
}

// Every group's content ends within its enclosing group or the stream.
std::string nesting_problem(std::span<const Token> tokens) {
  // One past the last index of each open group, innermost last. The stream size at the bottom
  // never equals i inside the loop, so popping cannot empty the stack. Several groups may end at
  // the same index, hence the inner while.
  std::vector<std::size_t> ends{tokens.size()};
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    while (ends.back() == i) ends.pop_back();
    const std::size_t end = i + tokens[i].tree_size();
    // Comparing with the innermost end is enough, since that end was itself checked against the
    // one around it. Inside a group ending at 4, a tree running from 3 to 6 is reported even if
    // the stream has 10 tokens.
    if (end > ends.back()) return at(i, "group runs past its enclosing group");
    if (tokens[i].is_group()) ends.push_back(end);
  }
  return {};
}

// Whether `token` is spelled from the string literal `input`: an identifier
// whose text lies in the literal's, or a `:` of a `::`, as the runtime path
// of `#[quillon(crate = "...")]` is.
bool spelled_from_string(const Token& token, const Token& input) {
  const bool string = input.text().starts_with("\"") || input.text().starts_with("r");
  if (!input.is_literal() || !string) return false;
  if (token.is_punct(':')) return true;
  const char* begin = input.text().data();
  const char* end = begin + input.text().size();
  // Compares addresses, not characters, so an equal name stored elsewhere does not count. Both
  // bounds are strict because the quotes belong to the literal's text: in `"s"` the name runs from
  // offset 1 to 2, inside 0 to 3.
  return token.is_ident() && !token.is_numbered() && token.text().data() > begin &&
         token.text().data() + token.text().size() < end;
}

// A token the core made carries span 0 and is one it may make; a token with
// an input span is that input token, unchanged, or spelled from it.
std::string entry_problem(std::span<const Token> input, std::span<const Token> output,
                          std::size_t index) {
  const Token& token = output[index];
  if ((token.is_ident() || token.is_literal()) && token.text().empty() &&
      !token.is_numbered()) {
    return at(index, "identifier or literal without text");
  }
  if (token.span() == call_site) {
    if (token.is_group(Delimiter::None))
      return at(index, "the core made an invisible group");
    if (token.is_punct() &&
        own_punctuation.find(token.punct_char()) == std::string_view::npos) {
      return at(index, "the core made an unexpected punctuation character");
    }
    // Other tokens made by the core pass here: the text of an identifier or literal is tested for
    // emptiness only, not against a list.
    return {};
  }
  // Span 0 has already returned, so this bound makes span - 1 a valid index: with 5 input tokens,
  // span 5 reads input[4] and span 6 is reported.
  if (token.span() > input.size()) return at(index, "span that no input token has");
  const Token& source = input[token.span() - 1];
  if (!same_tree_entry(token, source) && !spelled_from_string(token, source)) {
    return at(index, "differs from the input token whose span it carries");
  }
  return {};
}

std::string success_problem(std::span<const Token> input, std::span<const Token> output) {
  if (output.empty()) return "empty expansion";
  if (auto problem = nesting_problem(output); !problem.empty()) return problem;
  for (std::size_t i = 0; i < output.size(); ++i) {
    if (auto problem = entry_problem(input, output, i); !problem.empty()) return problem;
  }
  return {};
}

// A failure located at input tokens names two of them, in order; any other
// is framed as a parser's unwrapped error.
std::string failure_problem(std::span<const Token> input, const DeriveFailure& failure) {
  const std::string_view message(failure.message);
  if (failure.located) {
    if (message.empty()) return "located failure without a message";
    // Together these require 1 <= first <= last <= input.size(). With 5 tokens, 2 to 4 passes,
    // while 4 to 2 and 2 to 6 are reported.
    if (failure.first == call_site || failure.first > failure.last ||
        failure.last > input.size()) {
      return "located failure whose spans are not two input tokens in order";
    }
    return {};
  }
  if (!message.starts_with(failure_prefix) || !message.ends_with(")")) {
    return "failure message is not framed as an unwrapped parse error: " +
           std::string(message);
  }
  return {};
}

std::string ok_result_problem(const QuillonTokens& input, const QuillonResult& result) {
  if (result.message_length != 0) return "successful result with a message";
  auto output = abi::decode_tokens(result.output);
  if (auto* error = get_if<String>(&output)) {
    return "successful result whose records do not decode: " + *error;
  }
  // Span handles in records may be arbitrary numbers, not k + 1, so an output span is looked up
  // among the input's instead of being used as an index. The sort is what binary_search needs;
  // duplicates do no harm.
  std::vector<std::uint32_t> spans;
  for (std::size_t i = 0; i < input.token_count; ++i)
    spans.push_back(input.tokens[i].span);
  std::sort(spans.begin(), spans.end());
  for (const Token& token : get<Vector<Token>>(output)) {
    if (token.span() != call_site &&
        !std::binary_search(spans.begin(), spans.end(), token.span())) {
      return "output record with a span handle that no input record has";
    }
  }
  return nesting_problem(get<Vector<Token>>(output));
}

// The exported function must agree with the entry it wraps.
std::string agreement_problem(const QuillonTokens& input, const QuillonResult& result) {
  // Repeats the exported function's steps without its exception handling, so result_problem must
  // have ruled out an internal error first.
  auto decoded = abi::decode_tokens(input);
  if (holds_alternative<String>(decoded)) {
    return result.status == QUILLON_INVALID_INPUT
               ? std::string()
               : "malformed records were not reported as invalid input";
  }
  const DeriveResult derived = derive_quillon(get<Vector<Token>>(decoded));
  const auto* failure = get_if<DeriveFailure>(&derived);
  // Only an unlocated failure surfaces as QUILLON_FAILED. A located one is expected with
  // QUILLON_OK, so it goes on to the record comparison.
  if (failure != nullptr && !failure->located) {
    const std::string_view message(result.message, result.message_length);
    return result.status == QUILLON_FAILED && message == failure->message
               ? std::string()
               : "failed derive not passed on with its message";
  }
  if (result.status != QUILLON_OK) return "successful derive not passed on";
  // A located failure comes out as the compile error at its tokens.
  const String literal = failure != nullptr ? string_literal(failure->message) : String();
  const abi::EncodedTokens expected =
      abi::encode_tokens(failure != nullptr ? compile_error_at(*failure, literal).tokens()
                                            : get<TokenStream>(derived).tokens());
  // The count is tested first because this form of std::equal reads expected.tokens.size() records
  // from the result's array without knowing its length.
  const bool same_records =
      expected.tokens.size() == result.output.token_count &&
      std::equal(expected.tokens.begin(), expected.tokens.end(), result.output.tokens,
                 [](const QuillonToken& a, const QuillonToken& b) {
                   // Text offsets are compared as well as lengths, so both encodings must lay out
                   // their text buffers identically, not just spell the same tokens.
                   return a.text_offset == b.text_offset &&
                          a.text_length == b.text_length && a.span == b.span &&
                          a.group_size == b.group_size && a.kind == b.kind &&
                          a.detail == b.detail && a.punct == b.punct;
                 });
  const bool same_text = std::string_view(expected.text) ==
                         std::string_view(result.output.text, result.output.text_length);
  if (!same_records || !same_text) return "output differs from the entry's";
  return {};
}

std::string result_problem(const QuillonTokens& input, const QuillonResult& result) {
  switch (result.status) {
    case QUILLON_OK:
      return ok_result_problem(input, result);
    case QUILLON_FAILED:
    case QUILLON_INVALID_INPUT:
      if (result.output.token_count != 0 || result.output.text_length != 0) {
        return "failed result with output";
      }
      if (result.message == nullptr || result.message_length == 0) {
        return "failed result without a message";
      }
      return {};
    // Counts as a finding whatever the input, running out of memory included, because
    // quillon_derive reports the exceptions it catches with this status.
    case QUILLON_INTERNAL_ERROR:
      return "internal error: " + std::string(result.message, result.message_length);
    default:
      return "unknown status " + std::to_string(result.status);
  }
}

// `input`'s token k carries span k + 1.
std::string check_spanned_derive(std::span<const Token> input) {
  // A failed derive is a legitimate outcome for fuzzed tokens; only the form of the failure is
  // checked.
  const DeriveResult result = derive_quillon(input);
  if (const auto* failure = get_if<DeriveFailure>(&result)) {
    return failure_problem(input, *failure);
  }
  const TokenStream& output = get<TokenStream>(result);
  return success_problem(input, output.tokens());
}

// A copy of `tokens` in which token k carries span k + 1.
std::vector<Token> with_own_spans(std::span<const Token> tokens) {
  std::vector<Token> spanned;
  spanned.reserve(tokens.size());
  for (const Token& token : tokens) {
    // Computed before the push, so the first token gets 1 and 0 stays reserved for tokens the core
    // makes. The numbering holds only while each case pushes exactly one token.
    const auto span = static_cast<SpanId>(spanned.size() + 1);
    switch (token.kind()) {
      case TokenKind::Ident:
        spanned.push_back(Token::ident(token.text(), span));
        break;
      case TokenKind::Literal:
        spanned.push_back(Token::literal(token.text(), span));
        break;
      case TokenKind::Punct:
        spanned.push_back(Token::punct(token.punct_char(), token.spacing(), span));
        break;
      case TokenKind::Group:
        // The content size carries over unchanged because the copy keeps each token at its old
        // index.
        spanned.push_back(Token::group(token.delimiter(), token.content_size(), span));
        break;
    }
  }
  return spanned;
}

}  // namespace

std::string check_derive(std::span<const std::uint8_t> bytes) {
  // The decoder already numbers spans from 1, so no renumbered copy is needed. Its temporary
  // vector lives until the call has returned.
  return check_spanned_derive(decode_token_trees(bytes));
}

std::string check_derive_tokens(std::span<const Token> input) {
  return check_spanned_derive(with_own_spans(input));
}

std::string check_source(std::span<const std::uint8_t> bytes) {
  const std::string_view source(reinterpret_cast<const char*>(bytes.data()),
                                bytes.size());
  const auto lexed = lexer::lex(source);
  const auto* tokens = get_if<lexer::Lexed>(&lexed);
  // Source that does not lex is no finding and yields an empty problem.
  return tokens == nullptr ? std::string() : check_derive_tokens(tokens->tokens);
}

std::string check_abi(std::span<const std::uint8_t> bytes) {
  // The view points into buffers that `input` owns, so `input` has to live through the whole
  // check.
  const RecordInput input = decode_records(bytes);
  return check_abi_records(input.view);
}

std::string check_abi_records(const QuillonTokens& input) {
  // Needs no initial value: given a non-null result pointer, quillon_derive assigns the whole
  // struct on each of its paths.
  QuillonResult result;
  quillon_derive(&input, &result);
  // Both checks read storage the result owns, so they must run before the free; `problem` holds
  // its own copy of any message. Nothing returns early, so the storage is released even when a
  // check fails.
  std::string problem = result_problem(input, result);
  if (problem.empty()) problem = agreement_problem(input, result);
  quillon_result_free(&result);
  // Keeps an earlier problem in preference to this one. The null owner tested here is also what
  // makes the second free delete nothing.
  if (problem.empty() && (result.owner != nullptr || result.output.token_count != 0)) {
    problem = "freeing did not empty the result";
  }
  // Freeing twice is allowed.
  quillon_result_free(&result);
  return problem;
}

}  // namespace quillon::fuzz
