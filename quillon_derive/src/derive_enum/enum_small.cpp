// The small form of an enum: each variant's first index and each field's
// weight spelled out as sums and products of the field types' lengths, and
// `from_usize` as an `if value < ... else` chain. Kept for small definitions
// (entry/output_budget.h).
#include "derive_enum/derive_enum.h"
#include "derive_enum/enum_generator.h"
#include "impls/trait_impls.h"
#include "layout/mixed_radix.h"

namespace quillon {

// `expr` starts as a literal 0 so that there is always a right operand to render: the first
// variant's start comes out as `(0usize + 0)`.
Length Length::initial() {
  Length length;
  length.expr.unsuffixed_literal(0);
  return length;
}

void Length::render(TokenStream& out) const {
  const std::size_t sum = out.open_group(Delimiter::Parenthesis);
  out.usize_literal(units).punct('+').append(expr);
  out.close_group(sum);
}

TokenStream Length::rendered() const {
  TokenStream out;
  render(out);
  return out;
}

void Length::advance() {
  // Checked before the increment: a wrapped count would hand later variants indices already taken.
  if (units == UINT32_MAX) {
    internal_error("too many enum variants");
  }
  ++units;
}

// With two unit variants since the start and a term `S`, `expr` goes from `0` to `((2usize + 0) +
// S)`: one more level of nesting for each variant with fields.
void Length::fold(const TokenStream& term) {
  TokenStream folded;
  folded.reserve(expr.size() + term.size() + 4);
  const std::size_t sum = folded.open_group(Delimiter::Parenthesis);
  // Reads the old `units` and `expr`, so it has to come before both are replaced below.
  render(folded);
  folded.punct('+').append(term);
  folded.close_group(sum);
  expr = quillon::move(folded);
  units = 0;
}

EnumGenerator EnumGenerator::empty(Span<const Token> runtime) {
  return EnumGenerator{runtime, Length::initial(), {}, {}};
}

void EnumGenerator::handle_variant(const Variant& variant) {
  switch (variant.fields.style) {
    case FieldsStyle::Named:
    case FieldsStyle::Unnamed:
      return handle_fielded_variant(variant.name, variant.fields);
    case FieldsStyle::Unit:
      return handle_unit_variant(variant.name);
  }
}

// Both pieces render the same length, the variant's own index, so `advance` must come last.
void EnumGenerator::handle_unit_variant(const Token& ident) {
  into_usize.code("Self::").append(ident).code("=>");
  length.render(into_usize);
  into_usize.punct(',');

  from_usize.code("if value ==");
  length.render(from_usize);
  const std::size_t body = from_usize.open_group(Delimiter::Brace);
  from_usize.code("Self::").append(ident);
  from_usize.close_group(body);
  // Left dangling for the next variant's `if`, or for the block that `finish` adds.
  from_usize.ident("else");

  length.advance();
}

// Closes a variant with fields: its block ends at `start + size`, which the
// `from_usize` piece tests against; its arm computes the index.
void EnumGenerator::handle_fielded_variant(const Token& ident, const Fields& fields) {
  // Taken before `fold` below moves the length past this variant.
  const TokenStream start = length.rendered();
  TokenStream dividend;
  const std::size_t offset = dividend.open_group(Delimiter::Parenthesis);
  // Cannot underflow when it runs: the earlier tests in the chain have already claimed every value
  // below `start`.
  dividend.code("value -").append(start);
  dividend.close_group(offset);
  SmallFormRadix radix(start, quillon::move(dividend), /*length_first=*/false,
                       fields.list.size(), runtime);
  TokenStream binds;
  for (const Field& field : fields.list) {
    const Token binding = field.binding();
    // The pattern and the index expression share this binding, so the names in the arm agree.
    radix.add_field({&binding, 1}, field);
    binds.append(binding).punct(',');
  }
  // From here the length is this variant's exclusive end, hence `<` in the test. After one unit
  // variant and a size `S`, that end is `(0usize + ((1usize + 0) + S))`.
  length.fold(radix.size());

  from_usize.code("if value <");
  length.render(from_usize);
  const std::size_t body = from_usize.open_group(Delimiter::Brace);
  from_usize.code("Self::").append(ident).group(fields.delimiter(), radix.inits());
  from_usize.close_group(body);
  from_usize.ident("else");

  into_usize.code("Self::").append(ident).group(fields.delimiter(), binds);
  into_usize.code("=>").append(radix.index()).punct(',');
}

TokenStream EnumGenerator::finish(const DerivedType& type) const {
  // Once every variant is handled, the running length is the enum's number of values.
  const TokenStream rendered_length = length.rendered();
  return trait_impls(
      type, rendered_length,
      [&](TokenStream& body) {
        // Completes the last open `else`; without variants the chain is empty and this block is
        // the whole body.
        const std::size_t fallback = body.append(from_usize).open_group(Delimiter::Brace);
        body.append(type.runtime).code("::out_of_bounds()");
        body.close_group(fallback);
      },
      [&](TokenStream& body) {
        body.code("match self").group(Delimiter::Brace, into_usize);
      });
}

namespace derive_enum {

TokenStream generate(const DerivedType& type, const EnumData& data) {
  EnumGenerator generator = EnumGenerator::empty(type.runtime.tokens());
  // Declaration order matters, since each variant starts where the previous one ended.
  for (const Variant& variant : data.variants) generator.handle_variant(variant);
  return generator.finish(type);
}

}  // namespace derive_enum
}  // namespace quillon
