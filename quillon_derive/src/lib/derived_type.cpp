/*
 * Works out what the impl headers of a derived type need and writes the parts that depend on it:
 * lint allowances, parameters, type arguments and the where clause. `derived_type` gathers the
 * facts once from the input tokens and the parsed data; the `append_` functions then only read
 * them, so every impl built from one `DerivedType` gets the same parameters and bounds.
 */
#include "lib/derived_type.h"

#include "base/vocabulary.h"
#include "lib/unused_name.h"

namespace quillon {
namespace {

template <typename Visit>
void for_each_field_type(const Fields& fields, Visit& visit) {
  if (const auto* named = get_if<NamedFields>(&fields)) {
    for (const NamedField& field : *named) visit(field.type);
  } else if (const auto* unnamed = get_if<UnnamedFields>(&fields)) {
    for (const UnnamedField& field : *unnamed) visit(field.type);
  }
}

// A union matches neither branch, so its fields are not visited.
template <typename Visit>
void for_each_field_type(const Data& data, Visit&& visit) {
  if (const auto* struct_data = get_if<StructData>(&data)) {
    for_each_field_type(struct_data->fields, visit);
  } else if (const auto* enum_data = get_if<EnumData>(&data)) {
    for (const Variant& variant : enum_data->variants) {
      for_each_field_type(variant.fields, visit);
    }
  }
}

// Whether `type` names `Self` or a type or const parameter of `generics`.
bool mentions_parameters(TypeTokens type, const Generics& generics) {
  // Compares single identifiers and does not resolve paths, so any segment spelled like a
  // parameter counts. With a parameter `T`, `Option<T>` and `[T; 2]` match, while `u8` and `&'a
  // str` do not. Raw spellings are compared without their prefix, so `r#T` is `T`.
  for (const Token& token : type) {
    if (!token.is_ident()) continue;
    if (token.is_ident("Self")) return true;
    for (const GenericParam& param : generics.params) {
      if (param.kind != GenericKind::Lifetime &&
          param.name.front().unraw_text() == token.unraw_text()) {
        return true;
      }
    }
  }
  return false;
}

// The field types that depend on the parameters. The others are concrete up
// to lifetimes and are checked where the impl uses them, as in a plain
// definition; bounding them could only hurt: `X<'a>: Enum` beside
// `X<'b>: Enum` leaves the compiler two candidates for every `X<'_>`.
Vector<TypeTokens> bounded_field_types(const Data& data, const Generics& generics) {
  Vector<TypeTokens> types;
  for_each_field_type(data, [&](TypeTokens type) {
    if (mentions_parameters(type, generics)) types.push_back(type);
  });
  return types;
}

// Whether the last top-level tree of `trees` is a `,`.
bool ends_with_comma(TokenRange trees) {
  // Steps over whole trees because the last token may lie inside a group: `F: Fn(u8,)` has a comma
  // as its last token but does not end with one at the top level.
  const Token* last = nullptr;
  for (const Token* tree = trees.data(); tree != trees.data() + trees.size();
       tree += tree->tree_size()) {
    last = tree;
  }
  return last != nullptr && last->is_punct(',');
}

// Looks for lint names among all identifiers of the input without parsing attributes, so a field
// called `deprecated` sets the flag too; the effect is one more allowance. The group names widen
// the result: `unused` sets both the brace and the paren flag, and `warnings` sets those and
// `deprecated`.
AllowedLints allowed_lints(TokenRange input, const Data& data) {
  AllowedLints allowed;
  for (const Token& token : input) {
    if (!token.is_ident()) continue;
    const StringView name = token.text();
    const bool all = name == "warnings";
    const bool unused = all || name == "unused";
    allowed.deprecated |= all || name == "deprecated";
    allowed.unused_braces |= unused || name == "unused_braces";
    allowed.unused_parens |= unused || name == "unused_parens";
  }
  // One field is enough, since the small form takes a remainder by the length of each field's
  // type, which may be 1.
  for_each_field_type(data, [&](TypeTokens) { allowed.modulo_one = true; });
  return allowed;
}

}  // namespace

DerivedType derived_type(Token name, Generics generics, const Data& data,
                         TokenRange input) {
  DerivedType type = DerivedType::plain(name);
  type.allowed_lints = allowed_lints(input, data);
  if (!generics.empty()) {
    // The generics move first, and the bounds are then computed from `type.generics`, as the
    // parameter no longer holds them.
    type.generics = quillon::move(generics);
    type.field_types = bounded_field_types(data, type.generics);
  } else {
    // Only a plain type gets the array impl, so only it needs a name for the element parameter. It
    // is `V`, or `V0` when the input already spells `V`.
    type.array_element = unused_name(input, "V");
  }
  return type;
}

void append_lint_allowances(TokenStream& out, const AllowedLints& allowed,
                            bool with_numbering) {
  struct Lint {
    bool wanted;
    StringView name;
  };
  const Lint lints[] = {
      {allowed.deprecated, "deprecated"},
      {allowed.unused_braces, "unused_braces"},
      {allowed.unused_parens, "unused_parens"},
      {with_numbering && allowed.modulo_one, "clippy::modulo_one"},
  };
  bool any = false;
  for (const auto& [wanted, lint] : lints) any |= wanted;
  // With no lint wanted the attribute is left out altogether, rather than written with an empty
  // list.
  if (!any) return;
  const std::size_t attr = out.punct('#').open_group(Delimiter::Bracket);
  const std::size_t list = out.ident("allow").open_group(Delimiter::Parenthesis);
  bool first = true;
  for (const auto& [wanted, lint] : lints) {
    if (!wanted) continue;
    if (!first) out.punct(',');
    out.code(lint);
    first = false;
  }
  out.close_group(list);
  out.close_group(attr);
}

// Writes the declaring form, with `const` and bounds, where `append_type_args` writes names only:
// `<T: Copy, const N: usize,>` against `<T, N,>`. For a const parameter the tokens after the colon
// are its type. Rust accepts the trailing comma in both lists.
void append_impl_params(TokenStream& out, const Generics& generics) {
  if (generics.empty()) return;
  out.punct('<');
  for (const GenericParam& param : generics.params) {
    if (param.kind == GenericKind::Const) out.ident("const");
    out.append(param.name);
    if (!param.bounds.empty()) out.punct(':').append(param.bounds);
    out.punct(',');
  }
  out.punct('>');
}

void append_type_args(TokenStream& out, const Generics& generics) {
  if (generics.empty()) return;
  out.punct('<');
  for (const GenericParam& param : generics.params) out.append(param.name).punct(',');
  out.punct('>');
}

void append_where_clause(TokenStream& out, const DerivedType& type) {
  const TokenRange predicates = type.generics.where_predicates;
  if (predicates.empty() && type.field_types.empty()) return;
  out.ident("where").append(predicates);
  // The user's last predicate needs exactly one comma before the added bounds: none would run the
  // two together, and a second would not parse. `where T: Copy` with a field of type `Option<T>`
  // becomes `where T: Copy, Option<T>: ::quillon::Enum,`.
  if (!predicates.empty() && !ends_with_comma(predicates)) out.punct(',');
  for (const TypeTokens field_type : type.field_types) {
    out.append(field_type).code(": ::quillon::Enum,");
  }
}

}  // namespace quillon
