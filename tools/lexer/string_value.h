// The value of a string literal that the lexer accepted.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillon::lexer {

// The text a `"..."` or raw `r#"..."#` literal stands for, its escapes
// decoded; nothing for any other literal (byte and C strings, characters,
// numbers, a literal with a suffix).
std::optional<std::string> string_literal_value(std::string_view literal);

}  // namespace quillon::lexer
