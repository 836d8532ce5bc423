// Many expansions at once through the C interface give exactly what one
// thread alone gives: no call sees another's state. Run under
// ThreadSanitizer by scripts/sanitize.
#include <gtest/gtest.h>

#include <cstddef>
#include <latch>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "abi/abi_codec.h"
#include "abi/quillon_abi.h"
#include "rust_lexer.h"

namespace quillon {
namespace {

// Every kind of result: expansions of each shape, the union's error, parse
// failures.
constexpr std::string_view definitions[] = {
    "enum Foo { Bar(bool, A), Empty, Baz { fa: A, fx: X } }",
    "#[repr(u8)] pub enum A { B, C, D }",
    "enum E {}",
    "enum One { Only }",
    "struct S;",
    "struct S {}",
    "pub struct S(bool, A);",
    "struct Pair { left: Option<A>, right: [bool; 2] }",
    "/// Docs.\n#[derive(Clone, Copy)]\npub(crate) struct Flags { a: bool, b: bool, c: "
    "bool }",
    "enum E<T: Copy> where T: Clone { A(T), B { t: T, u: u8 }, C = 3 }",
    "struct S<'a, const N: usize> { r#type: &'a [u8; N], f: fn(u8) -> bool }",
    "enum E { A = 1 << 2, B = { 7 }, C(Box<dyn Fn() + Send>, <T as Tr>::Out) }",
    "union U { a: u32, b: f32 }",
    "pub(in crate::m) enum Deep { A(((u8, u16), (bool,))), B(Vec<Vec<Vec<u8>>>) }",
    "struct Unicode { caf\xc3\xa9: bool, \xe6\x97\xa5: A }",
    "enum Many { A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T }",
    "struct Missing { a: }",
    "enum Broken { A(,) }",
    "struct S; trailing",
    "fn not_a_type() {}",
};

// Everything a result says, as one comparable string.
std::string describe(const QuillonResult& result) {
  // The message and token texts are appended by length, so they need no terminator. The kind,
  // detail, punctuation, span and group size go in as numbers, so a difference in one of them
  // alone still makes the strings differ.
  std::string out = std::to_string(result.status) + '\n';
  out.append(result.message, result.message_length);
  out += '\n';
  for (std::size_t i = 0; i < result.output.token_count; ++i) {
    const QuillonToken& record = result.output.tokens[i];
    out += std::to_string(record.kind) + ' ' + std::to_string(record.detail) + ' ' +
           std::to_string(record.punct) + ' ' + std::to_string(record.span) + ' ' +
           std::to_string(record.group_size) + ' ';
    // Token texts are slices of one buffer that belongs to the result, found by offset and length.
    out.append(result.output.text + record.text_offset, record.text_length);
    out += '\n';
  }
  return out;
}

std::string derive(const abi::EncodedTokens& input) {
  const QuillonTokens view = input.view();
  QuillonResult result;
  quillon_derive(&view, &result);
  // The description is a copy of its own, so it must be made before the result is freed and can be
  // returned afterwards.
  std::string described = describe(result);
  quillon_result_free(&result);
  return described;
}

std::vector<abi::EncodedTokens> encoded_definitions() {
  std::vector<abi::EncodedTokens> inputs;
  for (std::string_view definition : definitions) {
    auto lexed = lexer::lex(definition);
    if (const auto* error = get_if<lexer::LexError>(&lexed)) {
      // `ADD_FAILURE` is used because the `ASSERT` macros work only in functions returning `void`.
      // The definition is left out and the rest still run.
      ADD_FAILURE() << definition << ": " << error->message;
      continue;
    }
    inputs.push_back(abi::encode_tokens(get<lexer::Lexed>(lexed).tokens));
  }
  return inputs;
}

TEST(ConcurrentDerive, ThreadsGetWhatOneThreadGets) {
  constexpr std::size_t thread_count = 8;
  constexpr std::size_t rounds = 40;
  const std::vector<abi::EncodedTokens> inputs = encoded_definitions();

  // The expected results are made on this thread before any other starts, so they come from calls
  // that nothing ran beside.
  std::vector<std::string> expected;
  for (const auto& input : inputs) expected.push_back(derive(input));

  // Each thread walks the table from its own starting point, so that
  // different definitions run side by side.
  std::vector<std::vector<std::string>> seen(thread_count);
  // Each thread waits here until all eight have arrived, so that early ones do not finish their
  // rounds before the last is created.
  std::latch start(thread_count);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < thread_count; ++t) {
    // `t` is captured by value because the loop goes on changing it. The rest is shared by
    // reference: `inputs` is only read, and each thread appends to its own element of `seen`,
    // whose outer vector is sized beforehand, so no lock is needed.
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (std::size_t round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
          // Starting points lie three apart and wrap around: with the 20 definitions above, thread
          // 7 starts at (0 + 21) % 20 = 1.
          seen[t].push_back(derive(inputs[(i + t * 3) % inputs.size()]));
        }
      }
    });
  }
  // Joining comes before any reading of `seen`, and before the captured locals go out of scope.
  for (auto& thread : threads) thread.join();

  for (std::size_t t = 0; t < thread_count; ++t) {
    ASSERT_EQ(seen[t].size(), rounds * inputs.size());
    for (std::size_t k = 0; k < seen[t].size(); ++k) {
      // Recovers which input gave result `k` by repeating the thread's own walk. For thread 2 and
      // k = 25, with 20 inputs, it is (5 + 6) % 20 = 11.
      const std::size_t i = (k % inputs.size() + t * 3) % inputs.size();
      ASSERT_EQ(seen[t][k], expected[i]) << "thread " << t << ", " << definitions[i];
    }
  }
}

// Guards the test above: if each definition failed, or each succeeded, the threads could still
// agree while one kind of result went untried. One success and one failure are enough here.
TEST(ConcurrentDerive, TableCoversEveryKindOfResult) {
  std::vector<int> statuses;
  for (const auto& input : encoded_definitions()) {
    const QuillonTokens view = input.view();
    QuillonResult result;
    quillon_derive(&view, &result);
    statuses.push_back(result.status);
    quillon_result_free(&result);
  }
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), QUILLON_OK), statuses.end());
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), QUILLON_FAILED), statuses.end());
}

}  // namespace
}  // namespace quillon
