// The parser: one translation unit of the core (see build.rs).

#include "parse/cursor.cpp"
#include "parse/parse_attributes.cpp"
#include "parse/parse_definition.cpp"
#include "parse/parse_expression.cpp"
#include "parse/parse_failure.cpp"
#include "parse/parse_fields.cpp"
#include "parse/parse_generics.cpp"
#include "parse/skip_type.cpp"
#include "parse/token_ranges.cpp"
#include "parse/well_formed.cpp"
