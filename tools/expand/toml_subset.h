// A reader of TOML documents such as Cargo.toml: tables and arrays of
// tables, dotted and quoted keys, strings of every form, arrays and inline
// tables. Numbers, booleans and dates are kept as written, unchecked. What it
// cannot read is an error with its line, never a guess.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillon::expand {

struct TomlValue {
  enum class Kind { String, Array, Table, Scalar };
  Kind kind = Kind::Table;
  std::string text;               // a string's value, or a scalar as written
  std::vector<TomlValue> items;   // an array's values
  std::vector<std::string> keys;  // a table's keys, in order, each with
  std::vector<TomlValue> values;  // the value at the same position
  int line = 0;                   // where the value starts, from 1

  // The value at `key` of a table; null when there is none.
  const TomlValue* find(std::string_view key) const;
  // The value at a path of keys through nested tables; null when missing.
  const TomlValue* find_path(std::initializer_list<std::string_view> path) const;
  bool is_true() const { return kind == Kind::Scalar && text == "true"; }
};

struct TomlError {
  int line = 0;
  std::string message;
};

// The document as its root table.
std::variant<TomlValue, TomlError> parse_toml(std::string_view text);

}  // namespace quillon::expand
