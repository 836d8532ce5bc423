// The derive's entry, the budget that picks the form and the parser it runs
// on the input: one translation unit of the core, compiled at the level
// quillon_derive/build/units.txt gives it.

#include "entry/derive_quillon.cpp"
#include "entry/failure_message.cpp"
#include "entry/output_budget.cpp"
#include "parse/cursor.cpp"
#include "parse/parse_attributes.cpp"
#include "parse/parse_definition.cpp"
#include "parse/parse_expression.cpp"
#include "parse/parse_failure.cpp"
#include "parse/parse_fields.cpp"
#include "parse/parse_generics.cpp"
#include "parse/quillon_attribute.cpp"
#include "parse/reserved_words.cpp"
#include "parse/runtime_path.cpp"
#include "parse/skip_type.cpp"
#include "parse/token_ranges.cpp"
