// Names that the output introduces beyond the fixed ones of the small form:
// a helper trait and the locals of the method bodies. Every user name the
// output refers to appears in the definition's tokens, so a name that none of
// those tokens spells can neither capture nor shadow one.
#pragma once

#include <cstdint>
#include <span>

#include "tokens/token.h"

namespace quillon {

class FreshNames {
 public:
  // The names with the smallest suffix that no identifier of `definition`
  // (the derive's whole input) spells.
  static FreshNames avoiding(std::span<const Token> definition);

  Token layout_trait() const { return name("QuillonLayout"); }
  Token starts() const { return name("quillon_starts"); }
  Token weights() const { return name("quillon_weights"); }
  Token lengths() const { return name("quillon_lengths"); }
  Token index() const { return name("quillon_index"); }
  Token low() const { return name("quillon_low"); }
  Token high() const { return name("quillon_high"); }
  Token middle() const { return name("quillon_middle"); }
  Token offset() const { return name("quillon_offset"); }
  Token digit() const { return name("quillon_digit"); }
  Token field() const { return name("quillon_field"); }

 private:
  explicit FreshNames(std::uint32_t suffix) : suffix_(suffix) {}
  Token name(const char* prefix) const { return Token::numbered_ident(prefix, suffix_); }

  std::uint32_t suffix_;
};

}  // namespace quillon
