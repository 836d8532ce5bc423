/*
 * Turns a list of fields into the expressions that pack them into one index and take them out
 * again. `SmallFormRadix` extends the sum, the initialisers and the running product together on
 * each `add_field`, so its results are complete only after the last field. `LinearRadix` just
 * collects lengths and reads, and assembles the runtime calls from them when asked. Both rely on
 * fields being added in declaration order.
 */
#include "layout/mixed_radix.h"

#include "impls/type_length.h"
#include "layout/linear_layout.h"

namespace quillon {

// The sum's groups are opened ahead so that each term is appended in place
// rather than copying the whole sum for every field.
SmallFormRadix::SmallFormRadix(const TokenStream& base, TokenStream dividend,
                               bool length_first, std::size_t field_count,
                               Span<const Token> runtime)
    : dividend_(quillon::move(dividend)),
      runtime_(runtime),
      length_first_(length_first),
      open_groups_(field_count) {
  // The first field's weight, and the size of a list without fields.
  product_.usize_literal(1);
  for (std::size_t i = 0; i < field_count; ++i) index_.open_group(Delimiter::Parenthesis);
  index_.append(base);
}

void SmallFormRadix::add_field(Span<const Token> read, const Field& field) {
  const TokenStream type_len = type_length(field.type, runtime_);

  index_.punct('+').append(product_).punct('*').append(runtime_);
  index_.code("::Enum::into_usize");
  index_.group(Delimiter::Parenthesis, read);
  // The groups opened by the constructor sit at positions 0 to `field_count` - 1, so the countdown
  // is itself the position to close. `add_field` must therefore run exactly `field_count` times.
  index_.close_group(--open_groups_);  // the innermost group still open

  // `«label»: <T as ::quillon::Enum> ::from_usize(«dividend» / «weight» % «length»),`
  if (field.is_named()) inits_.append(field.member).punct(':');
  inits_.punct('<').append(field.type).ident("as").append(runtime_);
  inits_.code("::Enum> ::from_usize");
  const std::size_t digit = inits_.open_group(Delimiter::Parenthesis);
  // With lengths 3 and 4, the value 7 gives 7 / 1 % 3 = 1 and 7 / 3 % 4 = 2, and the sum restores
  // it: 1 * 1 + 3 * 2 = 7.
  inits_.append(dividend_).punct('/').append(product_).punct('%').append(type_len);
  inits_.close_group(digit);
  inits_.punct(',');

  TokenStream product;
  // Without the parentheses, `value / w * n` would divide by `w` alone and then multiply by `n`.
  // The product changes only here, after this field's term and digit have used the old weight.
  const std::size_t factors = product.open_group(Delimiter::Parenthesis);
  if (length_first_) {
    product.append(type_len).punct('*').append(product_);
  } else {
    product.append(product_).punct('*').append(type_len);
  }
  product.close_group(factors);
  product_ = quillon::move(product);
}

void LinearRadix::add_field(Span<const Token> read, const Field& field) {
  ++count_;
  lengths_.append(type_length(field.type, runtime_)).punct(',');
  reads_.group(Delimiter::Parenthesis, read);
}

void append_linear_inits(TokenStream& out, const Fields& fields) {
  for (const Field& field : fields.list) {
    if (field.is_named()) out.append(field.member).punct(':');
    // Rust evaluates initialisers in the order written, so this order decides which digit each
    // field receives.
    out.code("value.field(),");
  }
}

TokenStream LinearRadix::size() const {
  TokenStream out;
  if (count_ == 0) {
    out.unsuffixed_literal(1);
  } else if (count_ == 1) {
    out.append(lengths_.tokens().subspan(0, lengths_.size() - 1));  // without its `,`
  } else {
    linear_item(out, runtime_, "product");
    const std::size_t args = out.open_group(Delimiter::Parenthesis);
    out.punct('&').group(Delimiter::Bracket, lengths_);
    out.close_group(args);
  }
  return out;
}

TokenStream LinearRadix::index(const TokenStream& start) const {
  TokenStream out;
  out.reserve(reads_.size() + 6 * count_ + start.size() + 32);
  // 512 fields still fit one array; 513 make two.
  const bool chunked = count_ > digit_chunk;
  linear_item(out, runtime_, chunked ? "index_chunks" : "index");
  const std::size_t args = out.open_group(Delimiter::Parenthesis);
  out.append(start).code(", <Self as").append(runtime_).code("::Enum> ::LENGTH, &");
  const std::size_t list = out.open_group(Delimiter::Bracket);
  ChunkedList chunks(digit_chunk);
  // Each read is one group followed by its content, so stepping by `tree_size` moves from field to
  // field without stopping at the tokens inside.
  for (const Token* read = reads_.tokens().data();
       read != reads_.tokens().data() + reads_.size(); read += read->tree_size()) {
    TokenStream& digits = chunked ? chunks.next_item() : out;
    linear_item(digits, runtime_, "digit");
    digits.append(Span<const Token>{read, read->tree_size()}).punct(',');
  }
  if (chunked) chunks.append_to(out);
  out.close_group(list);
  out.close_group(args);
  return out;
}

}  // namespace quillon
