// Parses one `struct`, `enum` or `union` definition from the token trees a
// derive receives (of a union, which the derive refuses, only its attributes
// and its name).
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
// Never throws on bad input; the result refers into `input`. Every group of
// `input` must end within its enclosing group (tokens/well_formed.h), which
// the parser relies on to step over groups: the C interface checks that of
// the records it decodes (abi/abi_decode.cpp), and the tools' lexer, the
// fuzzers' decoders and `TokenStream` build only such layouts.
OneOf<Definition, ParseError> parse_definition(Span<const Token> input);

}  // namespace quillon
