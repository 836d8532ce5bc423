/*
 * Checks the TOML reader on what it accepts and on what it refuses. `parsed` turns a document into
 * one line, either the value tree through `print` or the error with its line number, so both tests
 * are tables of text pairs. Keys are printed in the order the parser stored them.
 */
#include "toml_subset.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace quillon::expand {
namespace {

// Calls itself for nested values, which is fine at this depth because the parser refuses documents
// nested too deeply.
std::string print(const TomlValue& value) {
  switch (value.kind) {
    case TomlValue::Kind::String:
      // The text is not escaped again, so a string holding quotes prints them bare: the value
      // `"x"` appears as `""x""`.
      return '"' + value.text + '"';
    case TomlValue::Kind::Scalar:
      return value.text;
    case TomlValue::Kind::Array: {
      std::string out = "[";
      // A size of 1 means that just the opening bracket has been written, so the first item gets
      // no comma.
      for (const TomlValue& item : value.items)
        out += (out.size() > 1 ? ", " : "") + print(item);
      return out + "]";
    }
    case TomlValue::Kind::Table: {
      std::string out = "{";
      // `keys` and `values` run in parallel: the value of `keys[i]` is `values[i]`.
      for (std::size_t i = 0; i < value.keys.size(); ++i)
        out += (i > 0 ? ", " : "") + value.keys[i] + " = " + print(value.values[i]);
      return out + "}";
    }
  }
  return "";
}

// The document as one line, or `error at N: message`.
std::string parsed(std::string_view text) {
  auto result = parse_toml(text);
  if (const auto* error = std::get_if<TomlError>(&result))
    return "error at " + std::to_string(error->line) + ": " + error->message;
  return print(std::get<TomlValue>(result));
}

// Dotted keys and headers extend tables already there: `a . c` joins `a.b`, and `[bin.extra]` goes
// into the last `[[bin]]` element. In a multi-line string the newline after the opening quotes is
// dropped, and a backslash at a line's end swallows the break and the indent, giving `line
// joined`.
TEST(TomlSubset, ReadsWhatManifestsWrite) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "{}"},
      {"# a comment\n\na = 1 # after\r\nb = true\n", "{a = 1, b = true}"},
      {"a.b = 1\n\"x.y\" = 2\n'lit' = 3\n a . c = 4",
       "{a = {b = 1, c = 4}, x.y = 2, lit = 3}"},
      {"[package]\nname = \"p\"\n[lints . \"rust\"]\nx = 'y'",
       "{package = {name = \"p\"}, lints = {rust = {x = \"y\"}}}"},
      {"[[bin]]\nname = \"a\"\n[[bin]]\nname = \"b\"\n[bin.extra]\nc = 1",
       "{bin = [{name = \"a\"}, {name = \"b\", extra = {c = 1}}]}"},
      {"a = \"q\\\"\\\\\\u00e9\\t\"", "{a = \"q\"\\\xC3\xA9\t\"}"},
      {"a = 'C:\\x'", "{a = \"C:\\x\"}"},
      {"a = \"\"\"\nline \\\n    joined\"\"\"", "{a = \"line joined\"}"},
      {"a = '''\nraw \\n'''", "{a = \"raw \\n\"}"},
      {"a = \"\"\"\"x\"\"\"\"", "{a = \"\"x\"\"}"},
      {"a = [\n  \"x\", # one\n  [1, 2],\n]\n", "{a = [\"x\", [1, 2]]}"},
      {"a = { version = \"1\", optional = true, b.c = [] }",
       "{a = {version = \"1\", optional = true, b = {c = []}}}"},
      {"d = 1979-05-27T07:32:00Z\nf = -1.5e3", "{d = 1979-05-27T07:32:00Z, f = -1.5e3}"},
      {"d = 1979-05-27 07:32:00Z\ne = 1979-05-27 # a date alone",
       "{d = 1979-05-27 07:32:00Z, e = 1979-05-27}"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parsed(text), expected) << text;
}

TEST(TomlSubset, RefusesWhatItCannotRead) {
  const std::pair<std::string, std::string_view> cases[] = {
      {"a = \"open\nb = 1", "error at 1: unterminated string"},
      {"a 1", "error at 1: expected `=` after a key"},
      {"a = 1\na = 2", "error at 2: `a` is set twice"},
      {"a = 1\n[a]", "error at 2: `a` is not a table"},
      {"a = 1\n[[a]]", "error at 2: `a` is not an array of tables"},
      {"a = 1 2", "error at 1: expected the end of the line"},
      {"a = [1,\n2\nb = 3", "error at 3: expected `,` or `]`"},
      {"a = \"\\q\"", "error at 1: invalid escape in a string"},
      {"a = \"\\uD800\"", "error at 1: invalid unicode escape"},
      {"[a", "error at 1: expected `]`"},
      {"= 1", "error at 1: expected a key"},
      {"a =", "error at 1: expected a value"},
      {"a = \"\"\"never closed", "error at 1: unterminated string"},
      {"a = " + std::string(100, '[') + std::string(100, ']'),
       "error at 1: arrays and tables nested too deeply"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parsed(text), expected) << text;
}

}  // namespace
}  // namespace quillon::expand
