#include "impls/fresh_names.h"

#include <cstdint>

#include "base/vocabulary.h"

namespace quillon {
namespace {

// The number `n` when `text` is `base` followed by `n` in decimal, written
// the way `numbered_ident` writes it; -1 for `base` itself; -2 otherwise.
std::int64_t suffix_number(StringView text, StringView base) {
  if (!text.starts_with(base)) return -2;
  const StringView digits = text.substr(base.size());
  if (digits.empty()) return -1;
  if (digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) return -2;
  std::int64_t number = 0;
  for (const char digit : digits) {
    if (digit < '0' || digit > '9') return -2;
    number = number * 10 + (digit - '0');
  }
  return number;
}

}  // namespace

Token unused_name(TokenRange definition, StringView base) {
  bool base_used = false;
  // Of the first `definition.size() + 1` numbers one is always free.
  Vector<bool> taken;
  for (const Token& token : definition) {
    if (!token.is_ident()) continue;
    const std::int64_t number = token.is_numbered()
                                    ? (token.text() == base ? token.number() : -2)
                                    : suffix_number(token.unraw_text(), base);
    if (number == -1) {
      base_used = true;
    } else if (number >= 0 && static_cast<std::uint64_t>(number) <= definition.size()) {
      if (taken.empty()) taken.resize(definition.size() + 1);
      taken[static_cast<std::size_t>(number)] = true;
    }
  }
  if (!base_used) return Token::ident(base);
  std::uint32_t number = 0;
  while (number < taken.size() && taken[number]) ++number;
  return Token::numbered_ident(base, number);
}

FreshNames FreshNames::avoiding(TokenRange definition) {
  // Only identifiers that begin like the bases can take one: one pass over
  // the definition finds them (rarely any), and each base is looked up in
  // those alone.
  Vector<Token> candidates;
  for (const Token& token : definition) {
    if (!token.is_ident()) continue;
    const StringView text = token.is_numbered() ? token.text() : token.unraw_text();
    if (text.starts_with("quillon_") || text.starts_with("QuillonLayout")) {
      candidates.push_back(token);
    }
  }
  const auto name = [&](StringView base) { return unused_name(candidates, base); };
  return FreshNames{
      .layout_trait = name("QuillonLayout"),
      .starts = name("quillon_starts"),
      .weights = name("quillon_weights"),
      .lengths = name("quillon_lengths"),
      .index = name("quillon_index"),
      .low = name("quillon_low"),
      .high = name("quillon_high"),
      .middle = name("quillon_middle"),
      .offset = name("quillon_offset"),
      .digit = name("quillon_digit"),
      .field = name("quillon_field"),
      .first = name("quillon_first"),
      .variant = name("quillon_variant"),
      .product = name("quillon_product"),
      .slot = name("quillon_slot"),
      .value = name("quillon_value"),
      .weight = name("quillon_weight"),
      .length = name("quillon_length"),
  };
}

}  // namespace quillon
