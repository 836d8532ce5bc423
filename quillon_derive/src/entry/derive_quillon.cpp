/*
 * Turns one definition's tokens into its impls or an error. `derive_quillon` parses them, returns
 * early for a parse failure or a union, then picks the small or linear form, and `generate` hands
 * the definition to the struct or enum generator. A located failure becomes tokens only through
 * `compile_error_at`, once its message is a literal.
 */
#include "entry/derive_quillon.h"

#include "derive_enum/derive_enum.h"
#include "derive_struct/derive_struct.h"
#include "entry/failure_message.h"
#include "entry/output_budget.h"
#include "impls/derived_type.h"
#include "parse/parse_definition.h"

namespace quillon {
namespace {

TokenStream union_error() {
  TokenStream out;
  const std::size_t body = out.code("compile_error!").open_group(Delimiter::Brace);
  out.literal(union_error_literal);
  out.close_group(body);
  return out;
}

// `input` is the definition's tokens: the array impl's parameter avoids
// their names.
TokenStream generate(const Definition& definition, TokenRange input, bool linear) {
  const DerivedType type = derived_type(definition, input);
  if (const auto* data = get_if<StructData>(&definition.data)) {
    if (!linear) return derive_struct::generate(type, *data);
    return derive_struct::generate_linear(type, *data);
  }
  // Holds an enum by now: `derive_quillon` returns for a union before it calls this.
  const auto& data = get<EnumData>(definition.data);
  if (!linear) return derive_enum::generate(type, data);
  return derive_enum::generate_linear(type, data);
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
  const Definition& definition = get<Definition>(parsed);
  // Before any estimate or scan of the input: a union gets nothing else.
  if (holds_alternative<UnionData>(definition.data)) return union_error();
  // With `ByBudget`, an estimate of 653 tokens (600 + 53) still keeps the small form and 654 goes
  // linear; a forced form skips the estimate.
  const bool linear = form == OutputForm::ByBudget
                          ? !OutputBudget::admits(estimate_small_form(definition))
                          : form == OutputForm::Linear;
  return generate(definition, input, linear);
}

TokenStream compile_error_at(const DeriveFailure& failure, StringView literal) {
  TokenStream out;
  out.append(Token::ident("compile_error", failure.first));
  out.append(Token::punct('!', Spacing::Alone, failure.first));
  // The group token comes before its contents and carries their count, so the 1 must match the
  // single literal appended next.
  out.append(Token::group(Delimiter::Brace, 1, failure.last));
  out.append(Token::literal(literal, failure.last));
  return out;
}

}  // namespace quillon
