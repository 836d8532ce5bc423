// The composition root: one definition, from its attributes to its body.
#include "parse/parse_definition.h"

#include <utility>
#include <vector>

#include "parse/parser.h"
#include "parse/well_formed.h"

namespace quillon {
namespace parse {
namespace {

enum class Kind { Struct, Enum, Union };

std::optional<Kind> kind_of(const Token* keyword) {
  if (keyword == nullptr) return std::nullopt;
  if (keyword->is_ident("struct")) return Kind::Struct;
  if (keyword->is_ident("enum")) return Kind::Enum;
  if (keyword->is_ident("union")) return Kind::Union;
  return std::nullopt;
}

}  // namespace

std::optional<Definition> Parser::parse_definition(Cursor& cursor) {
  if (!parse_outer_attributes(cursor)) return std::nullopt;
  consume_visibility(cursor);
  const Token* keyword = cursor.peek();
  const std::optional<Kind> kind = kind_of(keyword);
  if (!kind) {
    fail_expected(cursor, "`struct`, `enum` or `union`");
    return std::nullopt;
  }
  cursor.advance_past(keyword);

  const Token* name = cursor.peek();
  if (name == nullptr || !name->is_ident()) {
    fail_expected(cursor, "a name after `" + std::string(keyword->text()) + "`");
    return std::nullopt;
  }
  cursor.advance_past(name);
  Generics generics;
  if (cursor.peek_punct('<') && !parse_generic_params(cursor, &generics.params)) {
    return std::nullopt;
  }

  Data data;
  TokenRange& where = generics.where_predicates;
  const bool parsed = *kind == Kind::Struct ? parse_struct_body(cursor, where, data)
                      : *kind == Kind::Enum ? parse_enum_body(cursor, where, data)
                                            : parse_union_body(cursor, where, data);
  if (!parsed) return std::nullopt;
  if (!cursor.at_end()) {
    fail("unexpected token after definition: " + describe(cursor, cursor.peek()));
    return std::nullopt;
  }
  return Definition{*name, std::move(generics), std::move(data)};
}

// `struct S { .. }`, `struct S(..);` or `struct S;`, each with an optional
// where clause: before the braces or the `;`, after the parentheses.
bool Parser::parse_struct_body(Cursor& cursor, TokenRange& where, Data& data) {
  if (!parse_where_clause(cursor, &where)) return false;
  const Token* body = cursor.peek();
  if (body != nullptr && body->is_group(Delimiter::Brace)) {
    cursor.advance_past(body);
    NamedFields fields;
    if (!parse_named_fields(*body, fields)) return false;
    data = StructData{std::move(fields)};
    return true;
  }
  if (body != nullptr && body->is_group(Delimiter::Parenthesis)) {
    cursor.advance_past(body);
    UnnamedFields fields;
    if (!parse_unnamed_fields(*body, fields)) return false;
    if (!parse_where_clause(cursor, &where)) return false;
    if (!cursor.consume_punct(';')) {
      return fail_expected(cursor, "`;` after the fields of a tuple struct");
    }
    data = StructData{std::move(fields)};
    return true;
  }
  if (cursor.consume_punct(';')) {
    data = StructData{UnitFields{}};
    return true;
  }
  return fail_expected(cursor, "`{`, `(` or `;` after the struct's name");
}

bool Parser::parse_enum_body(Cursor& cursor, TokenRange& where, Data& data) {
  if (!parse_where_clause(cursor, &where)) return false;
  const Token* body = cursor.peek();
  if (body == nullptr || !body->is_group(Delimiter::Brace)) {
    return fail_expected(cursor, "`{` after the enum's name");
  }
  cursor.advance_past(body);
  EnumData enum_data;
  if (!parse_variants(*body, enum_data.variants)) return false;
  data = std::move(enum_data);
  return true;
}

bool Parser::parse_union_body(Cursor& cursor, TokenRange& where, Data& data) {
  if (!parse_where_clause(cursor, &where)) return false;
  const Token* body = cursor.peek();
  if (body == nullptr || !body->is_group(Delimiter::Brace)) {
    return fail_expected(cursor, "`{` after the union's name");
  }
  cursor.advance_past(body);
  UnionData union_data;
  if (!parse_named_fields(*body, union_data.fields)) return false;
  data = std::move(union_data);
  return true;
}

}  // namespace parse

std::variant<Definition, ParseError> parse_definition(std::span<const Token> input) {
  if (!parse::is_well_formed(input)) {
    return ParseError{{"malformed token stream: a group's content runs past its end"}};
  }
  parse::Parser parser;
  parse::Cursor cursor = parse::Cursor::top_level(input);
  std::optional<Definition> definition = parser.parse_definition(cursor);
  if (!definition) return ParseError{{parser.take_message()}};
  return std::move(*definition);
}

}  // namespace quillon
