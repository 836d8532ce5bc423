// Lexes Rust source into the core's token trees, as the compiler would hand
// them to a derive: doc comments become `#[doc = "..."]` attributes, groups
// are nested, punctuation carries its spacing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tokens/token.h"

namespace quillon::lexer {

// 1-based line and column (in characters) of a token's first character.
struct Location {
  std::uint32_t line = 0;
  std::uint32_t column = 0;
};

struct LexError {
  Location location;
  std::string message;
};

struct Lexed {
  // The token trees of the whole source. Texts point into the source or into
  // `owned_text`, so both must outlive the tokens.
  std::vector<Token> tokens;
  // The location of span handle k is `locations[k]`; entry 0, the call site,
  // has no location.
  std::vector<Location> locations;
  std::vector<std::unique_ptr<std::string>> owned_text;
};

std::variant<Lexed, LexError> lex(std::string_view source);

}  // namespace quillon::lexer
