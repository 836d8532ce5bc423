// The derive's entry, the budget that picks the form, the parser it runs on
// the input, and the generators of enums and structs with the layouts and
// the pieces of the impls they share: the code that runs once or a few
// times per definition or field. One translation unit of the core, compiled
// at the level quillon_derive/build/units.txt gives it.

#include "derive_enum/enum_linear.cpp"
#include "derive_enum/enum_small.cpp"
#include "derive_struct/struct_linear.cpp"
#include "derive_struct/struct_small.cpp"
#include "entry/derive_quillon.cpp"
#include "entry/failure_message.cpp"
#include "entry/output_budget.cpp"
#include "impls/derived_type.cpp"
#include "impls/trait_impls.cpp"
#include "impls/type_length.cpp"
#include "impls/unused_name.cpp"
#include "layout/linear_layout.cpp"
#include "layout/mixed_radix.cpp"
#include "parse/cursor.cpp"
#include "parse/parse_attributes.cpp"
#include "parse/parse_definition.cpp"
#include "parse/parse_expression.cpp"
#include "parse/parse_failure.cpp"
#include "parse/parse_fields.cpp"
#include "parse/parse_generics.cpp"
#include "parse/quillon_attribute.cpp"
#include "parse/runtime_path.cpp"
#include "parse/skip_type.cpp"
#include "parse/token_ranges.cpp"
