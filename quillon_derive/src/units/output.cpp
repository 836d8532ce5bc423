// The code that runs once per output token: the vocabulary, the token
// builder and the encoding of the output. The derive's build script compiles
// the core as the units of this directory (see build.rs), this one
// optimised.

#include "abi/abi_encode.cpp"
#include "abi/abi_repeats.cpp"
#include "base/vocabulary.cpp"
#include "tokens/token_stream.cpp"
