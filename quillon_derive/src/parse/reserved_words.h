// Rust's reserved words, in one list for the parser's check of a runtime
// path (runtime_path.cpp) and for quillon-expand's printer, which spaces
// them apart from other identifiers.
#pragma once

#include <cstdint>

#include "base/vocabulary.h"

namespace quillon::parse {

// What a word may be in a path.
enum class SegmentWord : std::uint8_t {
  Name,     // any segment
  Begins,   // `crate`, `self`, `super`: a path's first segments
  Keyword,  // a segment only as a raw identifier (`r#fn`)
  Never,    // `Self`, `_`
};

// The keywords of the editions from 2018 on, and `_`. `gen`, one only from
// 2024, is left to the compiler, which knows the edition.
SegmentWord segment_word(StringView word);

// Whether `word` is one of those words: an identifier only when raw.
inline bool is_reserved_word(StringView word) {
  return segment_word(word) != SegmentWord::Name;
}

}  // namespace quillon::parse
