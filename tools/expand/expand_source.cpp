#include "expand_source.h"

#include <variant>
#include <vector>

#include "definition_finder.h"
#include "lib/derive_quillon.h"
#include "raw_printer.h"
#include "readable_printer.h"
#include "rust_lexer.h"
#include "rustfmt.h"

namespace quillon::expand {
namespace {

std::string position(std::string_view file_name, lexer::Location location) {
  return std::string(file_name) + ":" + std::to_string(location.line) + ":" +
         std::to_string(location.column);
}

struct Expansion {
  std::string header;
  TokenStream code;
};

// Readable output: rustfmt on all expansions at once (one process per file),
// or the built-in printer when that fails.
std::string print_readable_expansions(const std::vector<Expansion>& expansions,
                                      bool use_rustfmt) {
  if (use_rustfmt) {
    std::string code;
    for (const Expansion& expansion : expansions) {
      code += expansion.header + "\n" + print_raw(expansion.code.tokens()) + "\n\n";
    }
    if (auto formatted = run_rustfmt(code)) return *formatted;
  }
  std::string out;
  for (std::size_t i = 0; i < expansions.size(); ++i) {
    if (i > 0) out += '\n';
    out += expansions[i].header + "\n" + print_readable(expansions[i].code.tokens());
  }
  return out;
}

}  // namespace

ExpandReport expand_source(std::string_view file_name, std::string_view source,
                           const Options& options) {
  ExpandReport report;
  auto lexed_or_error = lexer::lex(source);
  if (auto* error = std::get_if<lexer::LexError>(&lexed_or_error)) {
    report.errors +=
        position(file_name, error->location) + ": error: " + error->message + "\n";
    report.lex_failed = true;
    return report;
  }
  const lexer::Lexed& lexed = std::get<lexer::Lexed>(lexed_or_error);
  const std::span<const Token> tokens = lexed.tokens;
  const auto location_of = [&](std::size_t entry) {
    return position(file_name, lexed.locations[tokens[entry].span()]);
  };

  std::vector<std::vector<Token>> inputs;  // the expansions refer into them
  std::vector<Expansion> expansions;
  const std::vector<FoundDefinition> definitions = find_definitions(tokens);
  inputs.reserve(definitions.size());
  for (const FoundDefinition& definition : definitions) {
    if (!definition.derive && !options.all) continue;
    inputs.push_back(definition.derive_input(tokens));
    DeriveResult result = derive_quillon(inputs.back());
    if (auto* failure = std::get_if<DeriveFailure>(&result)) {
      const std::size_t at =
          definition.derive ? definition.derive->path : definition.keyword_at;
      report.errors += location_of(at) +
                       ": error: proc-macro derive panicked: " + failure->message + "\n";
      ++report.failed;
      continue;
    }
    ++report.expanded;
    expansions.push_back({"// " + std::string(definition.keyword) + " " +
                              definition.path + " (" + location_of(definition.begin) +
                              ")",
                          std::get<TokenStream>(std::move(result))});
  }

  if (options.raw) {
    for (const Expansion& expansion : expansions) {
      report.output +=
          expansion.header + "\n" + print_raw(expansion.code.tokens()) + "\n";
    }
  } else if (!expansions.empty()) {
    report.output = print_readable_expansions(expansions, options.rustfmt);
  }
  return report;
}

}  // namespace quillon::expand
