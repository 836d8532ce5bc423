// The string literal that a doc comment's text becomes in `#[doc = "..."]`.
#pragma once

#include <string>
#include <string_view>

namespace quillon::lexer {

// `"` + the text escaped as `char::escape_debug` does + `"`, with line ends
// normalised to `\n` first.
std::string doc_literal(std::string_view text);

}  // namespace quillon::lexer
