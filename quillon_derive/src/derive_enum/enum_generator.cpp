/*
 * Turns an enum's variants into two growing pieces of Rust code, a chain of `if` tests from index
 * to value and a list of match arms from value to index. Both pieces are written from one running
 * length, which is the start index of the next variant, so variants must be handled one after
 * another in declaration order. A unit variant writes its code and then advances the length; a
 * variant with fields captures its start, numbers its fields, and then folds its size into the
 * length. Finishing closes the chain with an out-of-bounds fallback and uses the final length as
 * the enum's own.
 */
#include "derive_enum/enum_generator.h"

#include <utility>

#include "lib/trait_impls.h"
#include "lib/type_length.h"

namespace quillon {

Length Length::initial() {
  Length length;
  length.expr.unsuffixed_literal(0);
  return length;
}

// The parentheses let the sum stand as one operand, as in `value - (1usize + 0)`, where a bare sum
// would subtract only its first term.
void Length::render(TokenStream& out) const {
  out.group(Delimiter::Parenthesis,
            [&](TokenStream& sum) { sum.usize_literal(units).punct('+').append(expr); });
}

TokenStream Length::rendered() const {
  TokenStream out;
  render(out);
  return out;
}

void Length::advance() {
  // Tested before the increment so the count cannot wrap to 0 and reuse indices. Only the current
  // run of unit variants counts towards this limit, since `fold` resets it.
  if (units == UINT32_MAX) {
    internal_error("too many enum variants");
  }
  ++units;
}

// Pending units go into the expression ahead of the term. For a unit variant followed by one of
// size 2, `expr` goes from `0` to `((1usize + 0) + size)`, so the next variant starts at 3.
void Length::fold(const TokenStream& term) {
  TokenStream folded;
  folded.reserve(expr.size() + term.size() + 4);
  folded.group(Delimiter::Parenthesis, [&](TokenStream& sum) {
    render(sum);
    sum.punct('+').append(term);
  });
  // Replaced only after the group is complete, because `render` reads the old `expr` while
  // building it.
  expr = std::move(folded);
  units = 0;
}

EnumGenerator EnumGenerator::empty() { return EnumGenerator{Length::initial(), {}, {}}; }

void EnumGenerator::handle_variant(const Variant& variant) {
  visit(
      [&](const auto& fields) {
        using Kind = std::decay_t<decltype(fields)>;
        if constexpr (std::is_same_v<Kind, NamedFields>) {
          handle_named_variant(variant.name, fields);
        } else if constexpr (std::is_same_v<Kind, UnnamedFields>) {
          handle_unnamed_variant(variant.name, fields);
        } else {
          handle_unit_variant(variant.name);
        }
      },
      variant.fields);
}

void EnumGenerator::handle_unit_variant(const Token& ident) {
  into_usize.code("Self::").append(ident).code("=>");
  length.render(into_usize);
  into_usize.punct(',');

  from_usize.code("if value ==");
  length.render(from_usize);
  from_usize.group(Delimiter::Brace,
                   [&](TokenStream& body) { body.code("Self::").append(ident); });
  from_usize.ident("else");

  // Must follow both renders: they use this variant's own index, and advancing makes it the next
  // one's.
  length.advance();
}

namespace {

// What a variant with fields contributes, built field by field.
class FieldedVariant {
 public:
  // `arm` is the left-nested sum `((«start» + a) + b)`: one group per field,
  // opened ahead so that each term is appended in place rather than copying
  // the whole sum for every field.
  FieldedVariant(const Length& length, std::size_t field_count)
      : start_(length.rendered()), open_groups_(field_count) {
    product_.usize_literal(1);
    // These groups are the first thing put into `arm_`, and `add_field` closes them by number from
    // `field_count - 1` down to 0. It must therefore be called exactly `field_count` times. With
    // no fields the arm is just the start and the size stays 1.
    for (std::size_t i = 0; i < field_count; ++i) arm_.open_group(Delimiter::Parenthesis);
    arm_.append(start_);
  }

  // Numbers one field: `binding` names its value in the match pattern and,
  // for named fields, in the constructor (`label` is then the binding).
  void add_field(const Token& binding, TypeTokens type, bool labelled) {
    const TokenStream type_len = type_length(type);

    // `product_` still holds the product of the earlier fields' lengths here, which is this
    // field's stride; it is multiplied by this field's length only at the end.
    arm_.punct('+').append(product_).code("* ::quillon::Enum::into_usize");
    arm_.group(Delimiter::Parenthesis, [&](TokenStream& arg) { arg.append(binding); });
    arm_.close_group(--open_groups_);  // the innermost group still open

    if (labelled) inits_.append(binding).punct(':');
    inits_.punct('<').append(type).code("as ::quillon::Enum> ::from_usize");
    inits_.group(Delimiter::Parenthesis, [&](TokenStream& arg) {
      // The offset is grouped so that the subtraction happens before the division. With start 5
      // and field lengths 2 and 3, index 10 has offset 5: the first field gets 5 / 1 % 2 = 1, the
      // second 5 / 2 % 3 = 2, and the arm gives back 5 + 1 * 1 + 2 * 2 = 10.
      arg.group(Delimiter::Parenthesis,
                [&](TokenStream& offset) { offset.code("value -").append(start_); });
      arg.punct('/').append(product_).punct('%').append(type_len);
    });
    inits_.punct(',');

    TokenStream product;
    product.group(Delimiter::Parenthesis, [&](TokenStream& factors) {
      factors.append(product_).punct('*').append(type_len);
    });
    product_ = std::move(product);
  }

  const TokenStream& start() const { return start_; }
  // The block's size: the product of the field types' lengths.
  const TokenStream& size() const { return product_; }
  const TokenStream& arm() const { return arm_; }
  const TokenStream& inits() const { return inits_; }

 private:
  TokenStream start_;
  std::size_t open_groups_;
  TokenStream arm_;
  TokenStream product_;
  TokenStream inits_;
};

// Closes a variant with fields: its block ends at `start + size`, which the
// `from_usize` piece tests against; its arm computes the index.
void append_fielded_variant(EnumGenerator& generator, const Token& ident,
                            Delimiter delimiter, const FieldedVariant& variant,
                            const TokenStream& binds) {
  // The variant must have been constructed before this call, as its start is the length before
  // folding. Afterwards the length is the exclusive end of its block.
  generator.length.fold(variant.size());

  TokenStream& from_usize = generator.from_usize;
  // An upper bound is enough because the earlier tests in the chain have already taken every lower
  // index, which also keeps `value - start` from underflowing.
  from_usize.code("if value <");
  generator.length.render(from_usize);
  from_usize.group(Delimiter::Brace, [&](TokenStream& body) {
    body.code("Self::").append(ident).group(delimiter, variant.inits());
  });
  from_usize.ident("else");

  TokenStream& into_usize = generator.into_usize;
  into_usize.code("Self::").append(ident).group(delimiter, binds);
  into_usize.code("=>").append(variant.arm()).punct(',');
}

}  // namespace

void EnumGenerator::handle_named_variant(const Token& ident, const NamedFields& fields) {
  FieldedVariant variant(length, fields.size());
  TokenStream binds;
  for (const NamedField& field : fields) {
    variant.add_field(field.name, field.type, /*labelled=*/true);
    binds.append(field.name).punct(',');
  }
  append_fielded_variant(*this, ident, Delimiter::Brace, variant, binds);
}

void EnumGenerator::handle_unnamed_variant(const Token& ident,
                                           const UnnamedFields& fields) {
  FieldedVariant variant(length, fields.size());
  TokenStream binds;
  for (std::uint32_t position = 0; position < fields.size(); ++position) {
    // Positional fields have no names to bind, so the pattern uses `p0`, `p1` and so on; the
    // constructor takes its values by order, without labels.
    const Token binding = Token::numbered_ident("p", position);
    variant.add_field(binding, fields[position].type, /*labelled=*/false);
    binds.append(binding).punct(',');
  }
  append_fielded_variant(*this, ident, Delimiter::Parenthesis, variant, binds);
}

TokenStream EnumGenerator::finish(const DerivedType& type) const {
  const TokenStream rendered_length = length.rendered();
  return trait_impls(
      type, rendered_length,
      [&](TokenStream& body) {
        // Each piece of the chain ends in `else`, so this block completes it. For an enum without
        // variants the block is the whole body.
        body.append(from_usize).group(Delimiter::Brace, [](TokenStream& fallback) {
          fallback.code("::quillon::out_of_bounds")
              .group(Delimiter::Parenthesis, TokenStream{});
        });
      },
      [&](TokenStream& body) {
        body.code("match self").group(Delimiter::Brace, into_usize);
      });
}

namespace derive_enum {

TokenStream generate(const DerivedType& type, EnumData data) {
  EnumGenerator generator = EnumGenerator::empty();
  for (const Variant& variant : data.variants) generator.handle_variant(variant);
  return generator.finish(type);
}

}  // namespace derive_enum
}  // namespace quillon
