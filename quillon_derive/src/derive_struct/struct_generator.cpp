#include "derive_struct/struct_generator.h"

#include <utility>

#include "lib/trait_impls.h"
#include "lib/type_length.h"

namespace quillon {
namespace {

// The two forms of a struct with fields differ in how a field is addressed,
// how it is initialised, the operand order of the running product and the
// constructor's delimiter.
enum class Form { Named, Unnamed };

// Builds a generator field by field, in declaration order.
class FieldsBuilder {
 public:
  // `into_usize` is the left-nested sum `((0usize + a) + b)`: one group per
  // field, opened ahead so that each term is appended in place rather than
  // copying the whole sum for every field.
  FieldsBuilder(Form form, std::size_t field_count)
      : form_(form), open_groups_(field_count) {
    generator_.length.usize_literal(1);
    for (std::size_t i = 0; i < field_count; ++i) {
      generator_.into_usize.open_group(Delimiter::Parenthesis);
    }
    generator_.into_usize.usize_literal(0);
  }

  // `member` is the field's identifier or its position; the field's weight
  // is the length so far.
  void add_field(const Token& member, TypeTokens type) {
    const TokenStream type_len = type_length(type);
    const TokenStream& product = generator_.length;

    TokenStream& sum = generator_.into_usize;
    sum.punct('+').append(product).code("* ::quillon::Enum::into_usize");
    sum.group(Delimiter::Parenthesis,
              [&](TokenStream& arg) { arg.code("self.").append(member); });
    sum.close_group(--open_groups_);  // the innermost group still open

    TokenStream& inits = generator_.from_usize;
    if (form_ == Form::Named) inits.append(member).punct(':');
    inits.punct('<').append(type).code("as ::quillon::Enum> ::from_usize");
    inits.group(Delimiter::Parenthesis, [&](TokenStream& arg) {
      arg.code("value /").append(product).punct('%').append(type_len);
    });
    inits.punct(',');

    TokenStream length;
    length.group(Delimiter::Parenthesis, [&](TokenStream& factors) {
      if (form_ == Form::Named) {
        factors.append(type_len).punct('*').append(product);
      } else {
        factors.append(product).punct('*').append(type_len);
      }
    });
    generator_.length = std::move(length);
  }

  // Wraps the initialisers into `Self { ... }` or `Self(...)`.
  StructGenerator finish() && {
    TokenStream constructor;
    constructor.ident("Self").group(
        form_ == Form::Named ? Delimiter::Brace : Delimiter::Parenthesis,
        generator_.from_usize);
    generator_.from_usize = std::move(constructor);
    return std::move(generator_);
  }

 private:
  Form form_;
  std::size_t open_groups_;
  StructGenerator generator_;
};

}  // namespace

StructGenerator StructGenerator::from_fields(const Fields& fields) {
  return visit(
      [](const auto& kind) {
        using Kind = std::decay_t<decltype(kind)>;
        if constexpr (std::is_same_v<Kind, NamedFields>) {
          return from_named_fields(kind);
        } else if constexpr (std::is_same_v<Kind, UnnamedFields>) {
          return from_unnamed_fields(kind);
        } else {
          return from_unit_fields();
        }
      },
      fields);
}

StructGenerator StructGenerator::from_unit_fields() {
  StructGenerator generator;
  generator.length.usize_literal(1);
  generator.from_usize.ident("Self");
  generator.into_usize.usize_literal(0);
  return generator;
}

StructGenerator StructGenerator::from_named_fields(const NamedFields& fields) {
  FieldsBuilder builder(Form::Named, fields.size());
  for (const NamedField& field : fields) builder.add_field(field.name, field.type);
  return std::move(builder).finish();
}

StructGenerator StructGenerator::from_unnamed_fields(const UnnamedFields& fields) {
  FieldsBuilder builder(Form::Unnamed, fields.size());
  for (std::uint32_t position = 0; position < fields.size(); ++position) {
    builder.add_field(Token::numbered_literal(position, ""), fields[position].type);
  }
  return std::move(builder).finish();
}

TokenStream StructGenerator::finish(const DerivedType& type) const {
  return trait_impls(
      type, length, [&](TokenStream& body) { body.append(from_usize); },
      [&](TokenStream& body) { body.append(into_usize); });
}

namespace derive_struct {

TokenStream generate(const DerivedType& type, StructData data) {
  return StructGenerator::from_fields(data.fields).finish(type);
}

}  // namespace derive_struct
}  // namespace quillon
