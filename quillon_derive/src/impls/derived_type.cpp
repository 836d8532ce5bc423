#include "impls/derived_type.h"

#include "base/vocabulary.h"
#include "impls/unused_name.h"

namespace quillon {
namespace {

// Whether `type` names `Self` or a type or const parameter of `generics`.
bool mentions_parameters(TypeTokens type, const Generics& generics) {
  // Compares spelling token by token, so with a parameter `T` the type `Vec<T>` counts and
  // `Vec<u8>` does not. Lifetimes are passed over, for the reason given at `add_bounded`.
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
void add_bounded(Vector<TypeTokens>& types, const Fields& fields,
                 const Generics& generics) {
  for (const Field& field : fields.list) {
    if (mentions_parameters(field.type, generics)) types.push_back(field.type);
  }
}

// Keeps declaration order and repeats: two fields of type `T` give two entries. A union gives
// none.
Vector<TypeTokens> bounded_field_types(const Data& data, const Generics& generics) {
  Vector<TypeTokens> types;
  if (const auto* struct_data = get_if<StructData>(&data)) {
    add_bounded(types, struct_data->fields, generics);
  } else if (const auto* enum_data = get_if<EnumData>(&data)) {
    for (const Variant& variant : enum_data->variants) {
      add_bounded(types, variant.fields, generics);
    }
  }
  return types;
}

// Whether the last top-level tree of `trees` is a `,`.
bool ends_with_comma(TokenRange trees) {
  // Steps over whole trees, so a comma inside a group is not taken for the last one. Empty input
  // leaves `last` null and counts as having no comma.
  const Token* last = nullptr;
  for (const Token* tree = trees.data(); tree != trees.data() + trees.size();
       tree += tree->tree_size()) {
    last = tree;
  }
  return last != nullptr && last->is_punct(',');
}

// Whether `path` is the single identifier `name`.
bool is_lint(TokenRange path, StringView name) {
  // Nothing visible may follow the identifier, so a longer path such as `clippy::all` does not
  // match the name `clippy`.
  const Token* end = path.data() + path.size();
  const Token* token = skip_invisible_entries(path.data(), end);
  return token != end && token->is_ident(name) &&
         skip_invisible_entries(token + 1, end) == end;
}

// Whether `attributes` allow or expect `lint`, itself or through `group`
// (empty for none) or `warnings`.
bool allows(const Attributes& attributes, StringView lint, StringView group) {
  for (const LintSetting& setting : attributes.lints) {
    if (setting.level != LintLevel::Allow && setting.level != LintLevel::Expect) continue;
    if (is_lint(setting.lint, lint) || is_lint(setting.lint, "warnings") ||
        (!group.empty() && is_lint(setting.lint, group))) {
      return true;
    }
  }
  return false;
}

// Flags are only raised here, so one place that sets a lint is enough and the order of the calls
// is free. `deprecated` has no group, so only the lint itself or `warnings` counts as allowing it.
void add_allowances(AllowedLints& allowed, const Attributes& attributes) {
  allowed.deprecated |= attributes.deprecated || allows(attributes, "deprecated", {});
  allowed.unused_braces |= allows(attributes, "unused_braces", "unused");
  allowed.unused_parens |= allows(attributes, "unused_parens", "unused");
}

// The primitive types the runtime numbers, each with more than one value.
constexpr StringView several_valued_primitives[] = {"bool", "char", "u8",
                                                    "i8",   "u16",  "i16"};

bool is_several_valued_primitive(const Token& token) {
  if (!token.is_ident()) return false;
  for (const StringView name : several_valued_primitives) {
    if (token.unraw_text() == name) return true;
  }
  return false;
}

// Types nested deeper are not looked into, so that the recursion stays
// shallow whatever the input; they get the allowance.
constexpr unsigned several_values_max_depth = 8;

bool has_several_values(TypeTokens type, unsigned depth);

// Whether the comma-separated types of `elements` (a tuple's, or one
// parenthesised type) are at least one and each has several values.
bool elements_have_several_values(TypeTokens elements, unsigned depth) {
  bool any = false;
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= elements.size(); ++i) {
    if (i < elements.size() && !elements[i].is_punct(',')) {
      i += elements[i].content_size();
      continue;
    }
    const TypeTokens element = elements.subspan(begin, i - begin);
    if (element.empty() && i == elements.size() && any) break;  // a trailing `,`
    if (!has_several_values(element, depth)) return false;
    any = true;
    begin = i + 1;
  }
  return any;
}

// Whether `type`, as spelled, is known to have more than one value, so that
// its digit is never taken `% 1`: a primitive of the list above, an `Option`
// of such a type, or a tuple of them. A user's type named like one of them
// is taken for it (ARCHITECTURE.md says what that costs); any other type may
// have one value.
bool has_several_values(TypeTokens type, unsigned depth) {
  if (type.empty() || depth > several_values_max_depth) return false;
  const Token& first = type.front();
  if (type.size() == 1) return is_several_valued_primitive(first);
  if (first.is_group(Delimiter::Parenthesis) && first.tree_size() == type.size()) {
    return elements_have_several_values(type.subspan(1), depth + 1);
  }
  return type.size() > 3 && first.is_ident("Option") && type[1].is_punct('<') &&
         type.back().is_punct('>') &&
         has_several_values(type.subspan(2, type.size() - 3), depth + 1);
}

void add_allowances(AllowedLints& allowed, const Fields& fields,
                    const Generics& generics) {
  for (const Field& field : fields.list) {
    add_allowances(allowed, field.attributes);
    // A parameter may be named like a primitive and stand for `()`.
    if (mentions_parameters(field.type, generics) || !has_several_values(field.type, 0)) {
      allowed.modulo_one = true;
    }
  }
}

AllowedLints allowed_lints(const Definition& definition) {
  AllowedLints allowed;
  add_allowances(allowed, definition.attributes);
  if (const auto* struct_data = get_if<StructData>(&definition.data)) {
    add_allowances(allowed, struct_data->fields, definition.generics);
  } else if (const auto* enum_data = get_if<EnumData>(&definition.data)) {
    for (const Variant& variant : enum_data->variants) {
      add_allowances(allowed, variant.attributes);
      add_allowances(allowed, variant.fields, definition.generics);
    }
  }
  return allowed;
}

}  // namespace

DerivedType DerivedType::plain(Token name) {
  DerivedType type{name, {}, {}, Token::ident("V"), {}, {}};
  type.runtime.code("::quillon");
  return type;
}

DerivedType derived_type(const Definition& definition, TokenRange input) {
  DerivedType type{definition.name, {}, {}, Token::ident("V"), {}, {}};
  if (definition.runtime_path.empty()) {
    type.runtime.code("::quillon");
  } else {
    type.runtime.append(definition.runtime_path);
  }
  type.allowed_lints = allowed_lints(definition);
  type.derives_copy = definition.attributes.derives_copy;
  if (!definition.generics.empty()) {
    type.generics = definition.generics;
    type.field_types = bounded_field_types(definition.data, type.generics);
  } else {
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
  // With no lint wanted nothing is written, rather than an empty `#[allow()]`.
  bool any = false;
  for (const auto& [wanted, lint] : lints) any |= wanted;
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

// Each parameter ends in a comma, which Rust accepts before `>`: the result reads `<T: Copy, const
// N: usize,>`. For a const parameter, `bounds` holds its type.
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

// Names alone, without `const` or bounds, as a use of the type needs them: `<T, N,>`.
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
  if (!predicates.empty() && !ends_with_comma(predicates)) out.punct(',');
  for (const TypeTokens field_type : type.field_types) {
    out.append(field_type).punct(':').append(type.runtime).code("::Enum,");
  }
}

}  // namespace quillon
