// The composition root: one definition, from its attributes to its body.
#include "parse/parse_definition.h"

#include "parse/parser.h"

namespace quillon {
namespace parse {
namespace {

// `None` stands for anything but the three keywords, the end of the input included.
enum class Kind { None, Struct, Enum, Union };

// Takes null, which `peek` returns at the end of a level, so an empty input and a wrong token
// reach the same failure in the caller.
Kind kind_of(const Token* keyword) {
  if (keyword == nullptr) return Kind::None;
  if (keyword->is_ident("struct")) return Kind::Struct;
  if (keyword->is_ident("enum")) return Kind::Enum;
  if (keyword->is_ident("union")) return Kind::Union;
  return Kind::None;
}

}  // namespace

// On success `name` points at an identifier of the input. On failure the outputs may be partly
// filled, and only the parser's error counts.
bool Parser::parse_definition(Cursor& cursor, const Token*& name, Attributes& attributes,
                              Vector<Token>& runtime_path, Generics& generics,
                              Data& data) {
  if (!parse_definition_attributes(cursor, attributes, runtime_path)) return false;
  consume_visibility(cursor);
  const Token* keyword = cursor.peek();
  const Kind kind = kind_of(keyword);
  // The keyword is only peeked so far, so the message names the offending token itself rather than
  // the one after it.
  if (kind == Kind::None) return fail_expected(cursor, "`struct`, `enum` or `union`");
  cursor.advance_past(keyword);

  name = cursor.peek();
  if (name == nullptr || !name->is_ident()) {
    return fail_expected(cursor, String("a name after `") + keyword->text() + "`");
  }
  cursor.advance_past(name);
  // The derive refuses a union, whatever follows its name: nothing of the
  // rest would reach the output, so it is not read.
  if (kind == Kind::Union) {
    // Returning here also bypasses the check for leftover tokens, and `generics` stays empty even
    // for `union U<T>`.
    data = UnionData{};
    return true;
  }
  // `peek_punct` does not move, so the callee starts with the cursor still on `<`.
  if (cursor.peek_punct('<') && !parse_generic_params(cursor, generics.params)) {
    return false;
  }

  // Passed by reference because the place of the where clause depends on the body, which only the
  // body parsers know.
  TokenRange& where = generics.where_predicates;
  const bool parsed = kind == Kind::Struct ? parse_struct_body(cursor, where, data)
                                           : parse_enum_body(cursor, where, data);
  if (!parsed) return false;
  // In `struct A; struct B;` the body ends at the first `;`, and the second `struct` fails here.
  // Trailing invisible groups without content are no leftovers, as `at_end` steps through them.
  if (!cursor.at_end()) {
    return fail("unexpected token after definition: " + describe(cursor, cursor.peek()));
  }
  return true;
}

// `struct S { .. }`, `struct S(..);` or `struct S;`, each with an optional
// where clause: before the braces or the `;`, after the parentheses.
bool Parser::parse_struct_body(Cursor& cursor, TokenRange& where, Data& data) {
  if (!parse_where_clause(cursor, where)) return false;
  const Token* body = cursor.peek();
  if (body != nullptr && body->is_group(Delimiter::Brace)) {
    // The outer cursor steps over the whole group, while `parse_fields` opens a cursor of its own
    // on the content. This one thus ends behind the braces, where the check for leftovers looks.
    cursor.advance_past(body);
    Fields fields;
    if (!parse_fields(*body, FieldsStyle::Named, fields)) return false;
    data = StructData{quillon::move(fields)};
    return true;
  }
  if (body != nullptr && body->is_group(Delimiter::Parenthesis)) {
    cursor.advance_past(body);
    Fields fields;
    if (!parse_fields(*body, FieldsStyle::Unnamed, fields)) return false;
    if (!parse_where_clause(cursor, where)) return false;
    // The `;` is mandatory: `struct S(u8)` alone fails with the end of input as the token found.
    if (!cursor.consume_punct(';')) {
      return fail_expected(cursor, "`;` after the fields of a tuple struct");
    }
    data = StructData{quillon::move(fields)};
    return true;
  }
  if (cursor.consume_punct(';')) {
    // A default `Fields` has the style `Unit`, which keeps `struct S;` apart from `struct S {}`,
    // whose list is empty too but whose style is `Named`.
    data = StructData{Fields{}};
    return true;
  }
  return fail_expected(cursor, "`{`, `(` or `;` after the struct's name");
}

// Braces are the only body an enum can have. Empty ones succeed and leave no variants.
bool Parser::parse_enum_body(Cursor& cursor, TokenRange& where, Data& data) {
  if (!parse_where_clause(cursor, where)) return false;
  const Token* body = cursor.peek();
  if (body == nullptr || !body->is_group(Delimiter::Brace)) {
    return fail_expected(cursor, "`{` after the enum's name");
  }
  cursor.advance_past(body);
  EnumData enum_data;
  // The variants gather in a local, so `data` is set only once all of them have parsed.
  if (!parse_variants(*body, enum_data.variants)) return false;
  data = quillon::move(enum_data);
  return true;
}

}  // namespace parse

OneOf<Definition, ParseError> parse_definition(Span<const Token> input) {
  parse::Parser parser;
  parse::Cursor cursor = parse::Cursor::top_level(input);
  const Token* name = nullptr;
  Attributes attributes;
  Vector<Token> runtime_path;
  Generics generics;
  Data data;
  if (!parser.parse_definition(cursor, name, attributes, runtime_path, generics, data)) {
    return parser.take_error();
  }
  // `name` is not null here: `parse_definition` returns true only after finding an identifier for
  // it.
  return Definition{*name, quillon::move(attributes), quillon::move(generics),
                    quillon::move(data), quillon::move(runtime_path)};
}

}  // namespace quillon
