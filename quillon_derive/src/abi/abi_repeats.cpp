// Groups of the output that repeat an earlier one. The small form copies
// whole subtrees (a variant's start, a running product, a type's length
// term), and a reader that rebuilds every token through the compiler can
// clone a group it has built instead.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "abi/abi_codec.h"

namespace quillon::abi {
namespace {

// An odd multiplier, invertible modulo 2^64, for a polynomial hash whose
// value for a range does not depend on where the range starts.
constexpr std::uint64_t base = 0x9E3779B97F4A7C15ull;

std::uint64_t inverse(std::uint64_t odd) {
  std::uint64_t x = odd;
  for (int i = 0; i < 6; ++i) x *= 2 - odd * x;  // Newton's iteration
  return x;
}

std::uint64_t token_hash(const Token& token) {
  std::uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
  const auto mix = [&](std::uint64_t value) { hash = (hash ^ value) * 0x100000001b3ull; };
  mix(static_cast<std::uint64_t>(token.kind()));
  mix(token.span());
  mix(token.is_numbered() ? token.number() + 1 : 0);
  if (token.is_punct()) mix(static_cast<std::uint8_t>(token.punct_char()));
  if (token.is_punct()) mix(static_cast<std::uint64_t>(token.spacing()));
  if (token.is_group()) mix(static_cast<std::uint64_t>(token.delimiter()));
  if (token.is_group()) mix(token.content_size());
  for (char ch : token.text()) mix(static_cast<std::uint8_t>(ch));
  return hash;
}

bool same_token(const Token& a, const Token& b) {
  if (a.kind() != b.kind() || a.span() != b.span()) return false;
  if (a.is_numbered() != b.is_numbered() || a.text() != b.text()) return false;
  if (a.is_numbered() && a.number() != b.number()) return false;
  if (a.is_punct()) return a.punct_char() == b.punct_char() && a.spacing() == b.spacing();
  if (a.is_group()) {
    return a.delimiter() == b.delimiter() && a.content_size() == b.content_size();
  }
  return true;
}

bool same_trees(std::span<const Token> tokens, std::size_t a, std::size_t b,
                std::size_t size) {
  for (std::size_t k = 0; k < size; ++k) {
    if (!same_token(tokens[a + k], tokens[b + k])) return false;
  }
  return true;
}

}  // namespace

std::vector<std::uint32_t> find_repeats(std::span<const Token> tokens) {
  // prefix[k]: the sum of token_hash(j) * base^j for j < k.
  std::vector<std::uint64_t> prefix(tokens.size() + 1, 0);
  std::uint64_t power = 1;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    prefix[k + 1] = prefix[k] + token_hash(tokens[k]) * power;
    power *= base;
  }
  std::vector<std::uint64_t> inverse_powers(tokens.size() + 1, 1);
  const std::uint64_t inverse_base = inverse(base);
  for (std::size_t k = 1; k <= tokens.size(); ++k) {
    inverse_powers[k] = inverse_powers[k - 1] * inverse_base;
  }

  std::vector<std::uint32_t> repeats;
  std::unordered_map<std::uint64_t, std::uint32_t> first_by_key;
  std::size_t index = 0;
  while (index < tokens.size()) {
    if (!tokens[index].is_group()) {
      ++index;
      continue;
    }
    const std::size_t size = tokens[index].tree_size();
    const std::uint64_t key =
        (prefix[index + size] - prefix[index]) * inverse_powers[index] + size;
    const auto [found, inserted] =
        first_by_key.try_emplace(key, static_cast<std::uint32_t>(index));
    if (!inserted && same_trees(tokens, found->second, index, size)) {
      repeats.push_back(static_cast<std::uint32_t>(index));
      repeats.push_back(found->second);
      index += size;  // its groups repeat those of the first as well
    } else {
      ++index;
    }
  }
  return repeats;
}

}  // namespace quillon::abi
