#include "layout/mixed_radix.h"

#include "impls/type_length.h"

namespace quillon {

namespace {

// `«label»: <T as ::quillon::Enum> ::from_usize(«digit»),`
template <typename FillDigit>
void append_init(TokenStream& inits, const Field& field, FillDigit&& fill_digit) {
  if (field.is_named()) inits.append(field.member).punct(':');
  inits.punct('<').append(field.type).code("as ::quillon::Enum> ::from_usize");
  inits.group(Delimiter::Parenthesis, fill_digit);
  inits.punct(',');
}

}  // namespace

// The sum's groups are opened ahead so that each term is appended in place
// rather than copying the whole sum for every field.
SmallFormRadix::SmallFormRadix(const TokenStream& base, TokenStream dividend,
                               bool length_first, std::size_t field_count)
    : dividend_(quillon::move(dividend)),
      length_first_(length_first),
      open_groups_(field_count) {
  product_.usize_literal(1);
  for (std::size_t i = 0; i < field_count; ++i) index_.open_group(Delimiter::Parenthesis);
  index_.append(base);
}

void SmallFormRadix::add_field(Span<const Token> read, const Field& field) {
  const TokenStream type_len = type_length(field.type);

  index_.punct('+').append(product_).code("* ::quillon::Enum::into_usize");
  index_.group(Delimiter::Parenthesis, read);
  index_.close_group(--open_groups_);  // the innermost group still open

  append_init(inits_, field, [&](TokenStream& digit) {
    digit.append(dividend_).punct('/').append(product_).punct('%').append(type_len);
  });

  TokenStream product;
  const std::size_t factors = product.open_group(Delimiter::Parenthesis);
  if (length_first_) {
    product.append(type_len).punct('*').append(product_);
  } else {
    product.append(product_).punct('*').append(type_len);
  }
  product.close_group(factors);
  product_ = quillon::move(product);
}

LinearRadix::LinearRadix(LinearLayout& layout, const FreshNames& names,
                         const TokenStream& base, TokenStream dividend)
    : layout_(layout), names_(names), dividend_(quillon::move(dividend)) {
  layout_.add_variant();
  steps_.code("let mut").append(names_.index).punct('=').append(base).punct(';');
}

void LinearRadix::add_field(Span<const Token> read, const Field& field) {
  const std::uint32_t number = layout_.add_field(field.type);

  steps_.append(names_.index);
  compound_assign(steps_, '+');
  const std::size_t digit_args =
      steps_.append(names_.digit).open_group(Delimiter::Parenthesis);
  steps_.append(read).punct(',');
  array_element(steps_, names_.weights, number);
  steps_.close_group(digit_args);
  steps_.punct(';');

  if (field.is_named()) inits_.append(field.member).punct(':');
  const std::size_t field_args =
      inits_.append(names_.field).open_group(Delimiter::Parenthesis);
  inits_.append(dividend_).punct(',');
  array_element(inits_, names_.weights, number);
  inits_.punct(',');
  array_element(inits_, names_.lengths, number);
  inits_.close_group(field_args);
  inits_.punct(',');
}

TokenStream LinearRadix::index() const {
  TokenStream out;
  out.reserve(steps_.size() + 1);
  out.append(steps_).append(names_.index);
  return out;
}

}  // namespace quillon
