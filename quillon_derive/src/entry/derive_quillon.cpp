#include "entry/derive_quillon.h"

#include "derive_enum/enum_generator.h"
#include "derive_struct/struct_generator.h"
#include "entry/failure_message.h"
#include "impls/derived_type.h"
#include "layout/output_budget.h"
#include "parse/parse_definition.h"

namespace quillon {
namespace {

TokenStream union_error() {
  TokenStream out;
  const std::size_t body = out.code("compile_error!").open_group(Delimiter::Brace);
  out.literal("\"#[derive(Enum)] is only defined for enums and structs\"");
  out.close_group(body);
  return out;
}

// `input` is the definition's tokens: the array impl's parameter avoids
// their names.
TokenStream generate(Definition definition, TokenRange input, bool linear) {
  const DerivedType type = derived_type(definition, input);
  if (auto* data = get_if<StructData>(&definition.data)) {
    if (!linear) return derive_struct::generate(type, quillon::move(*data));
    return derive_struct::generate_linear(type, *data);
  }
  if (auto* data = get_if<EnumData>(&definition.data)) {
    if (!linear) return derive_enum::generate(type, quillon::move(*data));
    return derive_enum::generate_linear(type, *data);
  }
  return union_error();
}

}  // namespace

DeriveResult derive_quillon(Span<const Token> input, OutputForm form) {
  auto parsed = parse_definition(input);
  if (auto* error = get_if<ParseError>(&parsed)) {
    if (error->located) {
      return DeriveFailure{quillon::move(error->message), true, error->first,
                           error->last};
    }
    return DeriveFailure{unwrap_failure_message(*error)};
  }
  Definition definition = get<Definition>(quillon::move(parsed));
  const bool linear = form == OutputForm::ByBudget
                          ? !OutputBudget::admits(estimate_small_form(definition))
                          : form == OutputForm::Linear;
  return generate(quillon::move(definition), input, linear);
}

TokenStream compile_error_at(const DeriveFailure& failure, StringView literal) {
  TokenStream out;
  out.append(Token::ident("compile_error", failure.first));
  out.append(Token::punct('!', Spacing::Alone, failure.first));
  out.append(Token::group(Delimiter::Brace, 1, failure.last));
  out.append(Token::literal(literal, failure.last));
  return out;
}

}  // namespace quillon
