// The bodies: named fields, unnamed fields and enum variants.
#include "parse/parser.h"

namespace quillon::parse {
namespace {

String after_named(StringView what, const Token& name) {
  String text(what);
  return text.append(" `").append(name.text()).append("`");
}

// `unsafe a: u8`, a field whose invariants the type upholds: no field is
// named `unsafe`, so the keyword before a name is this marker.
void consume_unsafe_marker(Cursor& cursor) {
  const Token* keyword = cursor.peek_keyword("unsafe");
  if (keyword == nullptr) return;
  const Token* name = cursor.peek_after(keyword);
  if (name != nullptr && name->is_ident()) cursor.advance_past(keyword);
}

}  // namespace

bool Parser::parse_named_fields(const Token& group, NamedFields& fields) {
  Cursor cursor = Cursor::content_of(group);
  fields.reserve(item_capacity(group));
  while (!cursor.at_end()) {
    if (!parse_outer_attributes(cursor)) return false;
    consume_visibility(cursor);
    consume_unsafe_marker(cursor);
    const Token* name = cursor.peek();
    if (name == nullptr || !name->is_ident()) {
      return fail_expected(cursor, "a field name");
    }
    cursor.advance_past(name);
    if (!cursor.consume_lone(':')) {
      return fail_expected(cursor, "`:` after " + after_named("field", *name));
    }
    TypeTokens type;
    if (!parse_field_type(cursor, type)) return false;
    fields.push_back(NamedField{*name, type});
    // A default value (`a: u8 = 3`) is read and dropped like a discriminant.
    if (cursor.consume_lone('=') && !parse_expression(cursor, "a default value")) {
      return false;
    }
    if (cursor.at_end()) break;
    if (!cursor.consume_punct(',')) {
      return fail_expected(cursor,
                           "`,` or `}` after the type of " + after_named("field", *name));
    }
  }
  return true;
}

bool Parser::parse_unnamed_fields(const Token& group, UnnamedFields& fields) {
  Cursor cursor = Cursor::content_of(group);
  fields.reserve(item_capacity(group));
  while (!cursor.at_end()) {
    if (!parse_outer_attributes(cursor)) return false;
    consume_visibility(cursor);
    TypeTokens type;
    if (!parse_field_type(cursor, type)) return false;
    fields.push_back(UnnamedField{type});
    if (cursor.at_end()) break;
    if (!cursor.consume_punct(',')) {
      return fail_expected(cursor, "`,` or `)` after field type");
    }
  }
  return true;
}

bool Parser::parse_variants(const Token& group, Vector<Variant>& variants) {
  Cursor cursor = Cursor::content_of(group);
  variants.reserve(item_capacity(group));
  while (!cursor.at_end()) {
    if (!parse_outer_attributes(cursor)) return false;
    consume_visibility(cursor);
    const Token* name = cursor.peek();
    if (name == nullptr || !name->is_ident()) {
      return fail_expected(cursor, "a variant name");
    }
    cursor.advance_past(name);
    Variant& variant = variants.emplace_back(Variant{*name, UnitFields{}});
    if (!parse_variant_fields(cursor, variant.fields)) return false;
    if (cursor.consume_lone('=') && !parse_expression(cursor, "a discriminant")) {
      return false;
    }
    if (cursor.at_end()) break;
    if (!cursor.consume_punct(',')) {
      return fail_expected(cursor, "`,` or `}` after " + after_named("variant", *name));
    }
  }
  return true;
}

bool Parser::parse_variant_fields(Cursor& cursor, Fields& fields) {
  const Token* body = cursor.peek();
  if (body != nullptr && body->is_group(Delimiter::Brace)) {
    cursor.advance_past(body);
    NamedFields named;
    if (!parse_named_fields(*body, named)) return false;
    fields = quillon::move(named);
  } else if (body != nullptr && body->is_group(Delimiter::Parenthesis)) {
    cursor.advance_past(body);
    UnnamedFields unnamed;
    if (!parse_unnamed_fields(*body, unnamed)) return false;
    fields = quillon::move(unnamed);
  }
  return true;
}

}  // namespace quillon::parse
