// A check of the flat token layout itself, before anything walks it.
#pragma once

#include <cstddef>

#include "base/vocabulary.h"
#include "tokens/token.h"

namespace quillon {

// The index of the first group whose content runs past the end of its
// enclosing group (or of `tokens`), or `tokens.size()` when every group ends
// in time. The parser relies on that to step over and into groups without
// bounds checks; the C interface checks it once, as it decodes the records
// (parse/parse_definition.h names the other callers).
std::size_t first_overrunning_group(Span<const Token> tokens);

}  // namespace quillon
