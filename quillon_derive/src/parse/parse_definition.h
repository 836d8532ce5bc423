// Parses one `struct`, `enum` or `union` definition from the token trees a
// derive receives.
#pragma once

#include "base/vocabulary.h"
#include "parse/definition.h"
#include "tokens/token.h"

namespace quillon {

// Why the input is not a definition the derive takes: the parser stops at
// the first problem.
struct ParseError {
  String message;
  // Set when the compiler accepts the input but the derive does not (a
  // misused `#[quillon(...)]`): the message is about the input's tokens from
  // the one of span `first` to the one of span `last`, and belongs there.
  // Otherwise the input is no definition at all.
  bool located = false;
  SpanId first = call_site;
  SpanId last = call_site;
};

// The whole input must be one definition: leftover tokens are an error.
// Never throws on bad input; the result refers into `input`.
OneOf<Definition, ParseError> parse_definition(Span<const Token> input);

}  // namespace quillon
