// The generators of enums and structs, the layouts of the numbering and the
// pieces of the impls they share: one translation unit of the core, compiled
// at the level quillon_derive/build/units.txt gives it.

#include "derive_enum/enum_linear.cpp"
#include "derive_enum/enum_small.cpp"
#include "derive_struct/struct_linear.cpp"
#include "derive_struct/struct_small.cpp"
#include "impls/derived_type.cpp"
#include "impls/trait_impls.cpp"
#include "impls/type_length.cpp"
#include "impls/unused_name.cpp"
#include "layout/linear_layout.cpp"
#include "layout/mixed_radix.cpp"
