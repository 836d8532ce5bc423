// The definition parser's grammar, one concern per source file:
// parse_definition.cpp (the composition root), parse_fields.cpp,
// parse_attributes.cpp, parse_generics.cpp, parse_type.cpp, parse_path.cpp,
// parse_expression.cpp, parse_failure.cpp, token_ranges.cpp.
//
// Functions named `parse_x` return false after recording why the input is
// not an x; functions named `consume_x` advance only when they match and
// never fail. The first failure ends the parse, so one message is kept.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "parse/cursor.h"
#include "parse/definition.h"
#include "tokens/token.h"

namespace quillon::parse {

// Whether `+` may continue a type into a list of bounds (`dyn A + Send`).
// It may not after `&`, `*const`, `as` or `->`, where the compiler asks for
// parentheses.
enum class Plus : bool { Forbidden, Allowed };

// Types and bounds nest through native recursion, bounded by this many
// levels. Measured, the deepest-costing shape (an array length holding a
// turbofish holding an array, and so on) needs about 300 KiB of stack for
// 1024 levels in an optimised build and 1.6 MiB unoptimised under
// AddressSanitizer: far inside an 8 MiB stack, and inside the 2 MiB of a
// small thread. Real types come nowhere near it: a derive's output for a type
// nested deeper than the compiler's default recursion limit (128) does not
// type check anyway. References and pointers (`&&&&T`), and the groups that
// the grammar does not descend into (attributes, expressions, macro
// invocations), cost no depth at all.
inline constexpr unsigned max_nesting = 1024;

class Parser {
 public:
  std::optional<Definition> parse_definition(Cursor& cursor);
  std::string take_message() { return std::move(message_); }

  // parse_attributes.cpp
  bool parse_outer_attributes(Cursor& cursor);
  void consume_visibility(Cursor& cursor);

  // parse_fields.cpp
  bool parse_named_fields(const Token& group, NamedFields& fields);
  bool parse_unnamed_fields(const Token& group, UnnamedFields& fields);
  bool parse_variants(const Token& group, std::vector<Variant>& variants);

  // parse_generics.cpp
  // `params` and `predicates`, when given, receive the definition's own.
  bool parse_generic_params(Cursor& cursor, std::vector<GenericParam>* params = nullptr);
  bool parse_where_clause(Cursor& cursor, TokenRange* predicates = nullptr);
  bool parse_bounds(Cursor& cursor, Plus plus, bool required);
  bool parse_bound(Cursor& cursor);

  // parse_type.cpp
  bool parse_type(Cursor& cursor, Plus plus);
  bool parse_field_type(Cursor& cursor, TypeTokens& type);
  // `range` becomes the trees from `begin` to the cursor, which must not end
  // inside a macro fragment's invisible group: copies keep groups intact.
  bool record_range(const Token* begin, const Cursor& cursor, TokenRange& range,
                    std::string_view what);

  // parse_path.cpp
  bool parse_path(Cursor& cursor);
  bool parse_qualified_path(Cursor& cursor);
  bool parse_generic_args(Cursor& cursor);
  bool parse_const_or_type(Cursor& cursor);

  // parse_expression.cpp
  bool parse_expression(Cursor& cursor, std::string_view what);

  // parse_failure.cpp: each returns false, for `return fail_...;`.
  bool fail(std::string message);
  bool fail_expected(const Cursor& cursor, std::string_view expected);
  bool fail_expected(const Cursor& cursor, const Token* found, std::string_view expected);

 private:
  friend class NestingLevel;

  bool parse_type_after_prefixes(Cursor& cursor, Plus plus);
  bool parse_parenthesized_type(Cursor& cursor, Plus plus);
  bool parse_array_or_slice(Cursor& cursor);
  bool parse_fn_pointer(Cursor& cursor);
  bool parse_path_type(Cursor& cursor, Plus plus);
  bool parse_more_bounds(Cursor& cursor, Plus plus);
  bool parse_segment_arguments(Cursor& cursor);
  bool parse_parenthesized_arguments(Cursor& cursor);
  bool parse_generic_arg(Cursor& cursor);
  bool parse_generic_param(Cursor& cursor, GenericParam& param);
  bool parse_where_predicate(Cursor& cursor);
  // `where` receives the predicates of the definition's where clause.
  bool parse_struct_body(Cursor& cursor, TokenRange& where, Data& data);
  bool parse_enum_body(Cursor& cursor, TokenRange& where, Data& data);
  bool parse_union_body(Cursor& cursor, TokenRange& where, Data& data);
  bool parse_variant_fields(Cursor& cursor, Fields& fields);

  std::string message_;
  unsigned nesting_ = 0;
};

// One level of type or bound nesting, for as long as it lives.
class NestingLevel {
 public:
  explicit NestingLevel(Parser& parser) : parser_(parser) { ++parser_.nesting_; }
  ~NestingLevel() { --parser_.nesting_; }
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;

  // Records the failure when the level is one too many.
  bool within_limit();

 private:
  Parser& parser_;
};

// The number of items a list in `group` can hold at most: one more than its
// top-level commas. Sizes the model's vectors before they fill.
std::size_t item_capacity(const Token& group);

// `[begin, end)` starts and ends on tree boundaries of one level.
bool is_whole_trees(const Token* begin, const Token* end);

// How a message names a token: `name`, `;`, or the end of its level.
std::string describe(const Cursor& cursor, const Token* token);

}  // namespace quillon::parse
