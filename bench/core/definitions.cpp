/*
 * Builds Rust definitions of a requested size as source text, appending to one string. Names and
 * types come from positions alone, so equal counts give equal text.
 */
#include "definitions.h"

#include <string_view>

namespace quillon::bench {
namespace {

std::string_view field_type(std::size_t position) {
  return position % 2 == 0 ? "bool" : "Option<bool>";
}

void append_number(std::string& out, std::string_view prefix, std::size_t number) {
  out += prefix;
  out += std::to_string(number);
}

void append_tuple_fields(std::string& out, std::size_t fields) {
  out += '(';
  for (std::size_t field = 0; field < fields; ++field) {
    if (field > 0) out += ", ";
    out += field_type(field);
  }
  out += ')';
}

void append_named_fields(std::string& out, std::size_t fields) {
  out += " {";
  for (std::size_t field = 0; field < fields; ++field) {
    // The separator sits in the prefix, so the last field has no comma after it: two fields give `
    // { f0: bool, f1: Option<bool> }`.
    append_number(out, field == 0 ? " f" : ", f", field);
    out += ": ";
    out += field_type(field);
  }
  out += " }";
}

}  // namespace

std::string unit_enum(std::size_t variants) {
  std::string out = "enum Units {";
  for (std::size_t variant = 0; variant < variants; ++variant) {
    append_number(out, " V", variant);
    out += ',';
  }
  out += " }";
  return out;
}

std::string fielded_enum(std::size_t variants, std::size_t fields) {
  std::string out = "enum Fielded {";
  for (std::size_t variant = 0; variant < variants; ++variant) {
    append_number(out, " V", variant);
    // Both field styles occur in one enum: two variants of one field give `enum Fielded {
    // V0(bool), V1 { f0: bool }, }`.
    if (variant % 2 == 0) {
      append_tuple_fields(out, fields);
    } else {
      append_named_fields(out, fields);
    }
    out += ',';
  }
  out += " }";
  return out;
}

std::string wide_struct(std::size_t fields) {
  std::string out = "struct Wide";
  append_named_fields(out, fields);
  return out;
}

}  // namespace quillon::bench
