// The layouts of the numbering and the generators of enums and structs:
// one translation unit of the core (see build.rs).

#include "derive_enum/enum_generator.cpp"
#include "derive_enum/enum_linear.cpp"
#include "derive_struct/struct_generator.cpp"
#include "derive_struct/struct_linear.cpp"
#include "layout/linear_layout.cpp"
#include "layout/mixed_radix.cpp"
#include "layout/output_budget.cpp"
