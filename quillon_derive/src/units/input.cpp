// The parser and the derive's entry, which takes the parsed definition to
// a generator: one translation unit of the core (see build.rs).

#include "lib/derive_quillon.cpp"
#include "lib/failure_message.cpp"
#include "lib/type_length.cpp"
#include "lib/unused_name.cpp"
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
