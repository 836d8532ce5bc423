// Writes the seed corpora of the fuzz targets: a few definitions of each
// shape, lexed and encoded in each target's input format.
//
//   fuzz_write_seeds <fuzz_derive corpus dir> <fuzz_abi corpus dir>
#include <cstdio>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "abi/abi_codec.h"
#include "fuzz_record_decoder.h"
#include "fuzz_tree_decoder.h"
#include "rust_lexer.h"

namespace {

// Only words of the tree decoder's vocabularies, so that every one encodes.
constexpr std::string_view definitions[] = {
    "enum Foo { Bar(bool, A), Empty, Baz { a: A, x: X } }",
    "#[repr(u8)] pub enum A { B = 1, C = 0x1f, D }",
    "struct S;",
    "pub(crate) struct S(bool, Option<A>);",
    "struct S<'a, T: Copy + 'a, const N: usize> where T: Clone { a: [u8; 7], "
    "b: &'a str, x: Box<dyn Fn(u8) -> bool + Send> }",
    "union U { a: u32, b: f32 }",
    "enum E<T> where T: Iterator<Item = u8> { A(T), B { value: PhantomData<T> } }",
    "#[doc = \"s\"] pub(in crate::a) enum E { #[cfg(x)] A, B = -1, }",
    "struct S { r#type: <T as Iterator>::Item, t: (u8, u16), c: fn(u8) -> u8, "
    "y: *const u8 }",
    "enum E { A = { 1 }, B(#[allow(x)] pub Vec<Box<[u8]>>), C { x: Self } }",
    "#[quillon(crate = \"s\")] enum E { A(bool), B { a: A } }",
    "#[quillon(crate = r#\"raw\"#, crate = \"s\")] struct S { #[quillon] a: u8 }",
};

// A deeply nested type, which the parser skips in one loop.
std::string deeply_nested_type() {
  constexpr int depth = 1100;
  return "struct S { a: " + std::string(depth, '(') + "u8" + std::string(depth, ')') +
         " }";
}

void write(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Writes `definition` as seed `name` of the tree format, and of the record
// format too unless `abi_dir` is null. False if it cannot be encoded.
bool write_seed(std::string_view definition, const std::string& name,
                const char* derive_dir, const char* abi_dir) {
  auto lexed = quillon::lexer::lex(definition);
  if (holds_alternative<quillon::lexer::LexError>(lexed)) {
    std::fprintf(stderr, "does not lex: %.*s\n", static_cast<int>(definition.size()),
                 definition.data());
    return false;
  }
  const auto& tokens = get<quillon::lexer::Lexed>(lexed).tokens;
  const auto trees = quillon::fuzz::encode_token_trees(tokens);
  if (!trees) {
    std::fprintf(stderr, "outside the vocabulary: %.*s\n",
                 static_cast<int>(definition.size()), definition.data());
    return false;
  }
  write(derive_dir + ("/" + name), *trees);
  if (abi_dir != nullptr) {
    const quillon::abi::EncodedTokens records = quillon::abi::encode_tokens(tokens);
    write(abi_dir + ("/" + name), quillon::fuzz::encode_records(records.view()));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <fuzz_derive dir> <fuzz_abi dir>\n", argv[0]);
    return 2;
  }
  int seed = 0;
  for (std::string_view definition : definitions) {
    if (!write_seed(definition, "seed" + std::to_string(seed++), argv[1], argv[2]))
      return 1;
  }
  // As records the deep one would be a big file, and the record decoder has
  // nothing of its own to learn from it.
  return write_seed(deeply_nested_type(), "deep", argv[1], nullptr) ? 0 : 1;
}
