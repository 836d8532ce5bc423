// Conversion between the flat records of the C interface and the core's
// tokens. Both directions are one linear pass; they are separate from the
// exported functions so that tests, fuzzers and benchmarks can drive them.
#pragma once

#include "abi/quillon_abi.h"
#include "base/vocabulary.h"
#include "tokens/token.h"

namespace quillon::abi {

// Checks every record of `input` and turns it into tokens whose texts view
// `input.text`. A malformed record gives a message naming the record and what
// is wrong with it instead; nothing is read out of bounds.
OneOf<Vector<Token>, String> decode_tokens(const QuillonTokens& input);

// The records and the one text buffer they index. `view()` is valid while the
// struct lives and is not modified.
struct EncodedTokens {
  Vector<QuillonToken> tokens;
  String text;

  QuillonTokens view() const {
    return {tokens.data(), tokens.size(), text.data(), text.size()};
  }
};

// Writes `tokens` as records. Numbered tokens get their full text: an
// identifier's prefix followed by the number, a literal's number followed by
// its suffix.
// Throws `InternalError` if the text outgrows 32-bit offsets.
EncodedTokens encode_tokens(Span<const Token> tokens);

}  // namespace quillon::abi
