// The derive's entry and what the generators share: one translation unit
// of the core (see build.rs).

#include "lib/derive_quillon.cpp"
#include "lib/derived_type.cpp"
#include "lib/failure_message.cpp"
#include "lib/trait_impls.cpp"
#include "lib/type_length.cpp"
#include "lib/unused_name.cpp"
