// Turns byte offsets into 1-based line and column (counted in characters).
#pragma once

#include <cstddef>
#include <string_view>

#include "rust_lexer.h"

namespace quillon::lexer {

// Offsets are asked for in increasing order while lexing, so each step only
// counts the bytes since the previous one; an earlier offset restarts.
class SourceLocator {
 public:
  explicit SourceLocator(std::string_view source) : source_(source) {}

  Location locate(std::size_t offset) {
    if (offset < offset_) *this = SourceLocator(source_);
    for (; offset_ < offset && offset_ < source_.size(); ++offset_) {
      const auto byte = static_cast<unsigned char>(source_[offset_]);
      if (byte == '\n') {
        ++location_.line;
        location_.column = 1;
      } else if ((byte & 0xC0) != 0x80) {
        ++location_.column;
      }
    }
    return location_;
  }

 private:
  std::string_view source_;
  std::size_t offset_ = 0;
  Location location_{1, 1};
};

}  // namespace quillon::lexer
