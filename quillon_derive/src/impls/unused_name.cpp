#include "impls/unused_name.h"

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

}  // namespace quillon
