// The message of a derive whose input does not parse, framed the way a Rust
// derive that unwraps its parser's result reports it.
#pragma once

#include "base/vocabulary.h"
#include "parse/parse_definition.h"

namespace quillon {

// "called `Result::unwrap()` on an `Err` value: Error(\"message\")", the
// message quoted as Rust's `Debug` quotes a string.
String unwrap_failure_message(const ParseError& error);

}  // namespace quillon
