#include "lib/derived_type.h"

#include <utility>

#include "lib/unused_name.h"

namespace quillon {
namespace {

void collect_field_types(const Fields& fields, std::vector<TypeTokens>& types) {
  std::visit(
      [&](const auto& kind) {
        using Kind = std::decay_t<decltype(kind)>;
        if constexpr (!std::is_same_v<Kind, UnitFields>) {
          for (const auto& field : kind) types.push_back(field.type);
        }
      },
      fields);
}

std::vector<TypeTokens> field_types(const Data& data) {
  std::vector<TypeTokens> types;
  if (const auto* struct_data = std::get_if<StructData>(&data)) {
    collect_field_types(struct_data->fields, types);
  } else if (const auto* enum_data = std::get_if<EnumData>(&data)) {
    for (const Variant& variant : enum_data->variants) {
      collect_field_types(variant.fields, types);
    }
  }
  return types;
}

// Whether the last top-level tree of `trees` is a `,`.
bool ends_with_comma(TokenRange trees) {
  const Token* last = nullptr;
  for (const Token* tree = trees.data(); tree != trees.data() + trees.size();
       tree += tree->tree_size()) {
    last = tree;
  }
  return last != nullptr && last->is_punct(',');
}

bool has_fields(const Fields& fields) {
  return std::visit(
      [](const auto& kind) {
        if constexpr (std::is_same_v<std::decay_t<decltype(kind)>, UnitFields>) {
          return false;
        } else {
          return !kind.empty();
        }
      },
      fields);
}

bool numbers_fields(const Data& data) {
  if (const auto* struct_data = std::get_if<StructData>(&data)) {
    return has_fields(struct_data->fields);
  }
  if (const auto* enum_data = std::get_if<EnumData>(&data)) {
    for (const Variant& variant : enum_data->variants) {
      if (has_fields(variant.fields)) return true;
    }
  }
  return false;
}

AllowedLints allowed_lints(TokenRange input, const Data& data) {
  AllowedLints allowed;
  for (const Token& token : input) {
    if (!token.is_ident()) continue;
    const std::string_view name = token.text();
    const bool all = name == "warnings";
    const bool unused = all || name == "unused";
    allowed.deprecated |= all || name == "deprecated";
    allowed.unused_braces |= unused || name == "unused_braces";
    allowed.unused_parens |= unused || name == "unused_parens";
  }
  allowed.modulo_one = numbers_fields(data);
  return allowed;
}

}  // namespace

DerivedType derived_type(Token name, Generics generics, const Data& data,
                         TokenRange input) {
  DerivedType type = DerivedType::plain(name);
  type.allowed_lints = allowed_lints(input, data);
  if (!generics.empty()) {
    type.generics = std::move(generics);
    type.field_types = field_types(data);
  } else {
    type.array_element = unused_name(input, "V");
  }
  return type;
}

void append_lint_allowances(TokenStream& out, const AllowedLints& allowed,
                            bool with_numbering) {
  const std::pair<bool, std::string_view> lints[] = {
      {allowed.deprecated, "deprecated"},
      {allowed.unused_braces, "unused_braces"},
      {allowed.unused_parens, "unused_parens"},
      {with_numbering && allowed.modulo_one, "clippy::modulo_one"},
  };
  bool any = false;
  for (const auto& [wanted, lint] : lints) any |= wanted;
  if (!any) return;
  out.punct('#').group(Delimiter::Bracket, [&](TokenStream& attr) {
    attr.ident("allow").group(Delimiter::Parenthesis, [&](TokenStream& list) {
      bool first = true;
      for (const auto& [wanted, lint] : lints) {
        if (!wanted) continue;
        if (!first) list.punct(',');
        list.code(lint);
        first = false;
      }
    });
  });
}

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
  if (!predicates.empty() && !ends_with_comma(predicates)) out.punct(',');
  for (const TypeTokens field_type : type.field_types) {
    out.append(field_type).code(": ::quillon::Enum,");
  }
}

}  // namespace quillon
