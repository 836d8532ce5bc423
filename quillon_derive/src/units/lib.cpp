// The entry: the C interface, the decoding of its input, and what the
// generators share. One translation unit of the core (see build.rs).

#include "abi/abi.cpp"
#include "abi/abi_decode.cpp"
#include "lib/derive_quillon.cpp"
#include "lib/derived_type.cpp"
#include "lib/failure_message.cpp"
#include "lib/trait_impls.cpp"
#include "lib/type_length.cpp"
#include "lib/unused_name.cpp"
