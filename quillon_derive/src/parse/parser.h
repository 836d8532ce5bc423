// The definition parser's grammar, one concern per source file:
// parse_definition.cpp (the composition root), parse_fields.cpp,
// parse_attributes.cpp, quillon_attribute.cpp, runtime_path.cpp,
// parse_generics.cpp, skip_type.cpp, parse_expression.cpp,
// parse_failure.cpp, token_ranges.cpp; reserved_words.h holds Rust's
// reserved words.
//
// Functions named `parse_x` return false after recording why the input is
// not an x; functions named `consume_x` advance only when they match and
// never fail. The first failure ends the parse, so one message is kept.
#pragma once

#include <cstddef>

#include "base/vocabulary.h"
#include "parse/cursor.h"
#include "parse/definition.h"
#include "parse/parse_definition.h"
#include "tokens/token.h"

namespace quillon::parse {

class Parser {
 public:
  bool parse_definition(Cursor& cursor, const Token*& name, Attributes& attributes,
                        Vector<Token>& runtime_path, Generics& generics, Data& data);
  ParseError take_error();

  // parse_attributes.cpp: the lint levels and `deprecated` of the outer
  // attributes go to `attributes`. The derive's own `#[quillon(...)]` is
  // refused: it belongs on the definition, not on `site` (`a field`).
  bool parse_outer_attributes(Cursor& cursor, Attributes& attributes, StringView site);
  // The definition's outer attributes: its `#[quillon(...)]` may set
  // `runtime_path`.
  bool parse_definition_attributes(Cursor& cursor, Attributes& attributes,
                                   Vector<Token>& runtime_path);
  void consume_visibility(Cursor& cursor);

  // quillon_attribute.cpp: `#[quillon(crate = "path")]` on the definition,
  // `pound` its `#`, `brackets` the rest.
  bool parse_quillon_attribute(const Token& pound, const Token& brackets,
                               Vector<Token>& runtime_path);
  // runtime_path.cpp: the path that the string after `crate =` spells, as
  // tokens with the string's span; `key` is the `crate` before it.
  bool parse_runtime_path(Cursor& cursor, const Token& key, Vector<Token>& path);

  // parse_fields.cpp
  // `group` holds named fields (`style` Named) or unnamed ones.
  bool parse_fields(const Token& group, FieldsStyle style, Fields& fields);
  bool parse_variants(const Token& group, Vector<Variant>& variants);

  // parse_generics.cpp: the definition's own parameters and where clause.
  bool parse_generic_params(Cursor& cursor, Vector<GenericParam>& params);
  bool parse_where_clause(Cursor& cursor, TokenRange& predicates);

  // skip_type.cpp
  bool skip_type(Cursor& cursor, TypeTokens& type);
  bool skip_angle_brackets(Cursor& cursor);
  bool parse_field_type(Cursor& cursor, TypeTokens& type);

  // token_ranges.cpp: `range` becomes the trees from `begin` to the cursor,
  // which must not end inside a macro fragment's invisible group, so that
  // copies keep groups intact.
  bool record_range(const Token* begin, const Cursor& cursor, TokenRange& range,
                    StringView what);

  // parse_expression.cpp
  bool parse_expression(Cursor& cursor, StringView what);

  // parse_failure.cpp: each returns false, for `return fail_...;`.
  bool fail(String message);
  bool fail_expected(const Cursor& cursor, StringView expected);
  // The same for a string literal, passed as one pointer (see Cursor's
  // keywords).
  bool fail_expected(const Cursor& cursor, const char* expected);
  bool fail_expected(const Cursor& cursor, const Token* found, StringView expected);
  // Input the compiler accepts and the derive refuses: the message is about
  // the tokens from `first` to `last`, and the compiler shows it there.
  bool fail_at(const Token& first, const Token& last, String message);
  bool fail_expected_at(const Token& first, const Token& last, const Cursor& cursor,
                        const Token* found, StringView expected);

 private:
  // `runtime_path` is null where `#[quillon(...)]` is refused, at `site`.
  bool parse_attributes(Cursor& cursor, Attributes& attributes,
                        Vector<Token>* runtime_path, StringView site);
  enum class Stops : bool { AfterItem, ClosingAngle };
  bool skip_to_stop(Cursor& cursor, Stops stops);
  bool skip_unbounded_type(Cursor& cursor);
  bool parse_generic_param(Cursor& cursor, GenericParam& param);
  // `where` receives the predicates of the definition's where clause.
  bool parse_struct_body(Cursor& cursor, TokenRange& where, Data& data);
  bool parse_enum_body(Cursor& cursor, TokenRange& where, Data& data);
  bool parse_variant_fields(Cursor& cursor, Fields& fields);

  ParseError error_;
};

// The number of items a list in `group` can hold at most: one more than its
// top-level commas. Sizes the model's vectors before they fill.
std::size_t item_capacity(const Token& group);

// How a message names a token: `name`, `;`, or the end of its level.
String describe(const Cursor& cursor, const Token* token);

}  // namespace quillon::parse
