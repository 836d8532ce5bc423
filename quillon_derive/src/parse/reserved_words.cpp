/*
 * Classifies a word by its role in a path through a linear search of one table, where the word's
 * position alone decides the class.
 */
#include "parse/reserved_words.h"

#include <cstddef>

namespace quillon::parse {

SegmentWord segment_word(StringView word) {
  // The words that begin a path, then those never in one, then the others.
  constexpr StringView words[] = {
      "crate",   "self",     "super",  "Self",  "_",      "abstract", "as",      "async",
      "await",   "become",   "box",    "break", "const",  "continue", "do",      "dyn",
      "else",    "enum",     "extern", "false", "final",  "fn",       "for",     "if",
      "impl",    "in",       "let",    "loop",  "macro",  "match",    "mod",     "move",
      "mut",     "override", "priv",   "pub",   "ref",    "return",   "static",  "struct",
      "trait",   "true",     "try",    "type",  "typeof", "unsafe",   "unsized", "use",
      "virtual", "where",    "while",  "yield"};
  // Both bounds are end indexes into `words`, so a word added to either leading group must raise
  // them: `super` at 2 is Begins, `Self` at 3 is Never, `abstract` at 5 is Keyword.
  constexpr std::size_t begins = 3;
  constexpr std::size_t never = 5;
  for (std::size_t at = 0; at < sizeof words / sizeof words[0]; ++at) {
    if (!(words[at] == word)) continue;
    return at < begins  ? SegmentWord::Begins
           : at < never ? SegmentWord::Never
                        : SegmentWord::Keyword;
  }
  // `r#fn` matches no entry and would end here, so parse_runtime_path passes the text without
  // `r#`.
  return SegmentWord::Name;
}

}  // namespace quillon::parse
