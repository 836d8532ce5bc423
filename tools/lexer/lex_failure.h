// The scanners' way out: a problem at a byte offset of the source. The lexer
// turns it into a `LexError` with a line and column.
#pragma once

#include <cstddef>
#include <string>

namespace quillon::lexer {

struct LexFailure {
  std::size_t offset;
  std::string message;
};

}  // namespace quillon::lexer
