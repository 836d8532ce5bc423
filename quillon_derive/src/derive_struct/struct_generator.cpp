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

// Folds one field into the generator. `member` is the field's identifier or
// its position; `product` is the field's weight, the length so far.
void add_field(StructGenerator& generator, Form form, const Token& member,
               TypeTokens type) {
  const TokenStream type_len = type_length(type);
  const TokenStream& product = generator.length;

  TokenStream into_usize;
  into_usize.group(Delimiter::Parenthesis, [&](TokenStream& sum) {
    sum.append(generator.into_usize).punct('+').append(product);
    sum.code("* ::quillon::Enum::into_usize")
        .group(Delimiter::Parenthesis,
               [&](TokenStream& arg) { arg.code("self.").append(member); });
  });
  generator.into_usize = std::move(into_usize);

  TokenStream& inits = generator.from_usize;
  if (form == Form::Named) inits.append(member).punct(':');
  inits.punct('<').append(type).code("as ::quillon::Enum> ::from_usize");
  inits.group(Delimiter::Parenthesis, [&](TokenStream& arg) {
    arg.code("value /").append(product).punct('%').append(type_len);
  });
  inits.punct(',');

  TokenStream length;
  length.group(Delimiter::Parenthesis, [&](TokenStream& factors) {
    if (form == Form::Named) {
      factors.append(type_len).punct('*').append(product);
    } else {
      factors.append(product).punct('*').append(type_len);
    }
  });
  generator.length = std::move(length);
}

StructGenerator start_fields() {
  StructGenerator generator;
  generator.length.usize_literal(1);
  generator.into_usize.usize_literal(0);
  return generator;
}

void close_constructor(StructGenerator& generator, Delimiter delimiter) {
  TokenStream constructor;
  constructor.ident("Self").group(delimiter, generator.from_usize);
  generator.from_usize = std::move(constructor);
}

}  // namespace

StructGenerator StructGenerator::from_fields(const Fields& fields) {
  return std::visit(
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
  StructGenerator generator = start_fields();
  for (const NamedField& field : fields) {
    add_field(generator, Form::Named, field.name, field.type);
  }
  close_constructor(generator, Delimiter::Brace);
  return generator;
}

StructGenerator StructGenerator::from_unnamed_fields(const UnnamedFields& fields) {
  StructGenerator generator = start_fields();
  for (std::uint32_t position = 0; position < fields.size(); ++position) {
    add_field(generator, Form::Unnamed, Token::numbered_literal(position, ""),
              fields[position].type);
  }
  close_constructor(generator, Delimiter::Parenthesis);
  return generator;
}

TokenStream StructGenerator::finish(const Token& name) const {
  return trait_impls(
      name, length, [&](TokenStream& body) { body.append(from_usize); },
      [&](TokenStream& body) { body.append(into_usize); });
}

namespace derive_struct {

TokenStream generate(Token name, StructData data) {
  return StructGenerator::from_fields(data.fields).finish(name);
}

}  // namespace derive_struct
}  // namespace quillon
