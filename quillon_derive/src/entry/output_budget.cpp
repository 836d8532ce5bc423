#include "entry/output_budget.h"

namespace quillon {
namespace {

// The sizes below follow the small form's output closely enough to decide;
// they need not be exact.
constexpr std::uint64_t length_term_tokens =
    12;  // `<T as ::quillon::Enum> ::LENGTH` less T

// The tokens of one list of fields: its index sum, its initialisers and its
// size product, each field's weight being the product so far. `start` is the
// size of what a variant's digits are offset by (0 for a struct).
struct FieldCost {
  std::uint64_t tokens = 0;
  std::uint64_t product = 1;  // tokens of the running product
};

FieldCost field_cost(const Fields& fields, std::uint64_t start) {
  FieldCost cost;
  for (const Field& field : fields.list) {
    const std::uint64_t type = field.type.size();
    const std::uint64_t length = type + length_term_tokens;
    cost.tokens += 13 + cost.product;  // `+ «w» * ...(«a»)`
    cost.tokens += type + 12 + start + cost.product + length + 4;  // the initialiser
    cost.product += length + 2;
  }
  return cost;
}

std::uint64_t estimate_enum(const EnumData& data) {
  std::uint64_t tokens = 0;
  std::uint64_t rendered = 4;  // `(0usize + 0)`
  for (const Variant& variant : data.variants) {
    if (variant.fields.style == FieldsStyle::Unit) {
      tokens += 2 * rendered + 16;
      continue;
    }
    const FieldCost cost = field_cost(variant.fields, rendered + 4);
    tokens += cost.tokens + 2 * variant.fields.list.size() + rendered + 12;
    rendered += cost.product + 5;  // folding the variant's size into the length
    tokens += rendered;            // the `if value <` test
  }
  return tokens + 2 * rendered + 64;
}

std::uint64_t estimate_struct(const StructData& data) {
  const FieldCost cost = field_cost(data.fields, 0);
  return cost.tokens + 2 * cost.product + 64;
}

}  // namespace

// A generic type's methods each name `LENGTH` first: `let _ = <Self as
// ::quillon::Enum> ::LENGTH;`.
constexpr std::uint64_t length_statement_tokens = 2 * 17;

std::uint64_t estimate_small_form(const Definition& definition) {
  std::uint64_t tokens = 0;
  if (const auto* enum_data = get_if<EnumData>(&definition.data)) {
    tokens = estimate_enum(*enum_data);
  } else if (const auto* struct_data = get_if<StructData>(&definition.data)) {
    tokens = estimate_struct(*struct_data);
  } else {
    return 0;  // a union's output is one error
  }
  if (!definition.generics.empty()) tokens += length_statement_tokens;
  return tokens + OutputBudget::set_key_tokens;
}

}  // namespace quillon
