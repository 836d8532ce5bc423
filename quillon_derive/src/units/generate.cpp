// The layouts of the numbering, the generators of enums and structs, and
// the impls they share: one translation unit of the core (see build.rs).

#include "derive_enum/enum_generator.cpp"
#include "derive_enum/enum_linear.cpp"
#include "derive_struct/struct_generator.cpp"
#include "derive_struct/struct_linear.cpp"
#include "layout/linear_layout.cpp"
#include "layout/mixed_radix.cpp"
#include "layout/output_budget.cpp"
#include "lib/derived_type.cpp"
#include "lib/trait_impls.cpp"
