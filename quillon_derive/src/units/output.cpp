// The vocabulary, the token builder and the C interface: the code that runs
// once per output token. The derive's build script compiles the core as the
// units of this directory (see build.rs), this one optimised.

#include "abi/abi.cpp"
#include "abi/abi_decode.cpp"
#include "abi/abi_encode.cpp"
#include "base/vocabulary.cpp"
#include "tokens/token.cpp"
#include "tokens/token_stream.cpp"
#include "tokens/well_formed.cpp"
