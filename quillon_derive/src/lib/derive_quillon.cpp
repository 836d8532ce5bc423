/*
 * Turns the derive's input tokens into the generated impls, or into a failure carrying a message
 * when parsing fails. The parsed definition is split in two: what the impl headers need goes into
 * a `DerivedType`, and the fields or variants go to the struct or enum generator.
 */
#include "lib/derive_quillon.h"

#include <utility>

#include "derive_enum/enum_generator.h"
#include "derive_struct/struct_generator.h"
#include "lib/derived_type.h"
#include "lib/failure_message.h"
#include "parse/parse_definition.h"

namespace quillon {
namespace {

TokenStream union_error() {
  TokenStream out;
  out.code("compile_error!").group(Delimiter::Brace, [](TokenStream& body) {
    body.literal("\"#[derive(Enum)] is only defined for enums and structs\"");
  });
  return out;
}

TokenStream generate(Definition definition, TokenRange input) {
  // This must come before the `visit` below, which moves `definition.data` away while this call
  // still has to read it.
  const DerivedType type = derived_type(definition.name, std::move(definition.generics),
                                        definition.data, input);
  return visit(
      [&](auto&& data) -> TokenStream {
        using Kind = std::decay_t<decltype(data)>;
        if constexpr (std::is_same_v<Kind, StructData>) {
          return derive_struct::generate(type, std::move(data));
        } else if constexpr (std::is_same_v<Kind, EnumData>) {
          return derive_enum::generate(type, std::move(data));
        } else {
          // A union parses without error, so it is turned down here, by output that makes the
          // compiler report the message.
          return union_error();
        }
      },
      std::move(definition.data));
}

}  // namespace

DeriveResult derive_quillon(Span<const Token> input) {
  auto parsed = parse_definition(input);
  if (auto* error = get_if<ParseError>(&parsed)) {
    return DeriveFailure{unwrap_failure_message(*error)};
  }
  return generate(get<Definition>(std::move(parsed)), input);
}

}  // namespace quillon
