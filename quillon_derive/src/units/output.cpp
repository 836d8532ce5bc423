// The vocabulary, the token builder and the C interface: the code that runs
// once per output token. The derive's build script compiles the core as the
// units of this directory, this one optimised (quillon_derive/build/units.txt).

#include "abi/abi.cpp"
#include "abi/abi_decode.cpp"
#include "abi/abi_encode.cpp"
#include "base/vocabulary.cpp"
#include "tokens/token.cpp"
#include "tokens/token_stream.cpp"
#include "tokens/well_formed.cpp"
