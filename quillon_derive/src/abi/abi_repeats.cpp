// Groups of the output that repeat an earlier one. The small form copies
// whole subtrees (a variant's start, a running product, a type's length
// term), and a reader that rebuilds every token through the compiler can
// clone a group it has built instead.
#include <cstddef>
#include <cstdint>

#include "abi/abi_codec.h"
#include "base/vocabulary.h"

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

bool same_trees(Span<const Token> tokens, std::size_t a, std::size_t b,
                std::size_t size) {
  for (std::size_t k = 0; k < size; ++k) {
    if (!same_token(tokens[a + k], tokens[b + k])) return false;
  }
  return true;
}

struct KeySlot {
  std::uint64_t key = 0;
  std::uint32_t index = 0;
  bool used = false;
};

// The first group seen with each key: open addressing in a table of at least
// twice as many slots as groups, so that probes stay short.
class FirstByKey {
 public:
  explicit FirstByKey(std::size_t groups) {
    std::size_t slots = 8;
    while (slots < 2 * groups) slots *= 2;
    slots_.resize(slots);
  }

  // The index of the first group with `key`; `index` when there is none yet,
  // and then it is recorded.
  std::uint32_t find_or_insert(std::uint64_t key, std::uint32_t index) {
    const std::size_t mask = slots_.size() - 1;
    // Fibonacci hashing: the high bits of the product mix all of the key's.
    std::size_t at = static_cast<std::size_t>((key * base) >> 32) & mask;
    for (;; at = (at + 1) & mask) {
      KeySlot& slot = slots_[at];
      if (!slot.used) {
        slot = {key, index, true};
        return index;
      }
      if (slot.key == key) return slot.index;
    }
  }

 private:
  Vector<KeySlot> slots_;
};

}  // namespace

Vector<std::uint32_t> find_repeats(Span<const Token> tokens) {
  // prefix[k]: the sum of token_hash(j) * base^j for j < k.
  Vector<std::uint64_t> prefix;
  prefix.resize(tokens.size() + 1);
  std::size_t groups = 0;
  std::uint64_t power = 1;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    prefix[k + 1] = prefix[k] + token_hash(tokens[k]) * power;
    if (tokens[k].is_group()) ++groups;
    power *= base;
  }
  Vector<std::uint64_t> inverse_powers;
  inverse_powers.resize(tokens.size() + 1);
  inverse_powers[0] = 1;
  const std::uint64_t inverse_base = inverse(base);
  for (std::size_t k = 1; k <= tokens.size(); ++k) {
    inverse_powers[k] = inverse_powers[k - 1] * inverse_base;
  }

  Vector<std::uint32_t> repeats;
  FirstByKey first_by_key(groups);
  std::size_t index = 0;
  while (index < tokens.size()) {
    if (!tokens[index].is_group()) {
      ++index;
      continue;
    }
    const std::size_t size = tokens[index].tree_size();
    const std::uint64_t key =
        (prefix[index + size] - prefix[index]) * inverse_powers[index] + size;
    const auto at = static_cast<std::uint32_t>(index);
    const std::uint32_t first = first_by_key.find_or_insert(key, at);
    if (first != at && same_trees(tokens, first, index, size)) {
      repeats.push_back(at);
      repeats.push_back(first);
      index += size;  // its groups repeat those of the first as well
    } else {
      ++index;
    }
  }
  return repeats;
}

}  // namespace quillon::abi
