// The bodies: named fields, unnamed fields and enum variants.
#include "parse/parser.h"

namespace quillon::parse {
namespace {

// For the name `a` and "field" this gives "field `a`", ready to follow "after" in a message.
String after_named(StringView what, const Token& name) {
  String text(what);
  return text.append(" `").append(name.text()).append("`");
}

// `unsafe a: u8`, a field whose invariants the type upholds: no field is
// named `unsafe`, so the keyword before a name is this marker.
void consume_unsafe_marker(Cursor& cursor) {
  const Token* keyword = cursor.peek_keyword("unsafe");
  if (keyword == nullptr) return;
  // The marker is skipped only if an identifier follows; otherwise the cursor stays where it was.
  const Token* name = cursor.peek_after(keyword);
  if (name != nullptr && name->is_ident()) cursor.advance_past(keyword);
}

}  // namespace

// Each turn reads one field and its separator. An empty group succeeds with an empty list, but the
// style is already set, so `S {}` and `S()` stay distinct from a unit.
bool Parser::parse_fields(const Token& group, FieldsStyle style, Fields& fields) {
  const bool named = style == FieldsStyle::Named;
  Cursor cursor = Cursor::content_of(group);
  fields.style = style;
  fields.list.reserve(item_capacity(group));
  while (!cursor.at_end()) {
    Attributes attributes;
    if (!parse_outer_attributes(cursor, attributes, "a field")) return false;
    consume_visibility(cursor);
    // Taken before the field is added, so the size of the list is the index of this field: 0 for
    // the first.
    const auto position = static_cast<std::uint32_t>(fields.list.size());
    const Token* name = nullptr;
    if (named) {
      consume_unsafe_marker(cursor);
      name = cursor.peek();
      if (name == nullptr || !name->is_ident()) {
        return fail_expected(cursor, "a field name");
      }
      cursor.advance_past(name);
      // Only a `:` standing for itself matches, so `a::B` is refused here.
      if (!cursor.consume_lone(':')) {
        return fail_expected(cursor, "`:` after " + after_named("field", *name));
      }
    }
    TypeTokens type;
    if (!parse_field_type(cursor, type)) return false;
    // In `(A, B)` the second field gets the literal `1` with no suffix, as `self.1` needs.
    const Token member = named ? *name : Token::numbered_literal(position, "");
    fields.list.push_back(Field{member, position, type, quillon::move(attributes)});
    // A default value (`a: u8 = 3`) is read and dropped like a discriminant.
    if (named && cursor.consume_lone('=') &&
        !parse_expression(cursor, "a default value")) {
      return false;
    }
    // The last field may omit its comma. With a trailing comma the loop condition ends the list
    // instead.
    if (cursor.at_end()) break;
    if (!cursor.consume_punct(',')) {
      return fail_expected(
          cursor, named ? "`,` or `}` after the type of " + after_named("field", *name)
                        : String("`,` or `)` after field type"));
    }
  }
  return true;
}

bool Parser::parse_variants(const Token& group, Vector<Variant>& variants) {
  Cursor cursor = Cursor::content_of(group);
  variants.reserve(item_capacity(group));
  while (!cursor.at_end()) {
    Attributes attributes;
    if (!parse_outer_attributes(cursor, attributes, "a variant")) return false;
    consume_visibility(cursor);
    const Token* name = cursor.peek();
    if (name == nullptr || !name->is_ident()) {
      return fail_expected(cursor, "a variant name");
    }
    cursor.advance_past(name);
    // The reference points into `variants`, so nothing may be added to the vector while it is in
    // use; the next `emplace_back` comes only in the next turn.
    Variant& variant =
        variants.emplace_back(Variant{*name, quillon::move(attributes), Fields{}});
    // The fields come before the discriminant, as in `A(u8) = 3`, so the `=` can only be looked
    // for after them.
    if (!parse_variant_fields(cursor, variant.fields)) return false;
    variant.has_discriminant = cursor.consume_lone('=');
    // The expression is read just to reach the `,` or the end after it; of its value only the flag
    // remains.
    if (variant.has_discriminant && !parse_expression(cursor, "a discriminant")) {
      return false;
    }
    if (cursor.at_end()) break;
    if (!cursor.consume_punct(',')) {
      return fail_expected(cursor, "`,` or `}` after " + after_named("variant", *name));
    }
  }
  return true;
}

// With neither braces nor parentheses next, nothing is consumed and `fields` keeps its default
// style `Unit`. This is the case for `A,` and `A = 1`, whose next token the caller handles.
bool Parser::parse_variant_fields(Cursor& cursor, Fields& fields) {
  const Token* body = cursor.peek();
  if (body != nullptr && body->is_group(Delimiter::Brace)) {
    cursor.advance_past(body);
    return parse_fields(*body, FieldsStyle::Named, fields);
  }
  if (body != nullptr && body->is_group(Delimiter::Parenthesis)) {
    cursor.advance_past(body);
    return parse_fields(*body, FieldsStyle::Unnamed, fields);
  }
  return true;
}

}  // namespace quillon::parse
