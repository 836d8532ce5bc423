// The messages of a derive that fails: for an input that does not parse,
// framed the way a Rust derive that unwraps its parser's result reports it,
// and for a misused attribute, as the string of a compile error.
#pragma once

#include "base/vocabulary.h"
#include "parse/parse_definition.h"

namespace quillon {

// "called `Result::unwrap()` on an `Err` value: Error(\"message\")", the
// message quoted as Rust's `Debug` quotes a string.
String unwrap_failure_message(const ParseError& error);

// `text` as a Rust string literal, quoted as Rust's `Debug` quotes a string.
String string_literal(StringView text);

}  // namespace quillon
