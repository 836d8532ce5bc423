#include "expand_source.h"

#include <algorithm>
#include <chrono>
#include <variant>
#include <vector>

#include "definition_finder.h"
#include "derive_input.h"
#include "entry/derive_quillon.h"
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

// Cuts rustfmt's output at the marker lines, giving `printed[i]` the code
// after the marker of expansion i.
void split_formatted(std::string_view formatted, const std::vector<std::size_t>& indices,
                     std::vector<std::string>& printed) {
  // `starts[k]` is the offset just past the marker line of `indices[k]`. `printed` is filled only
  // after every marker has been found, so one missing marker leaves it untouched and sends all the
  // definitions to the built-in printer.
  std::vector<std::size_t> starts;
  for (std::size_t i : indices) {
    const std::string marker = "// quillon-expand:" + std::to_string(i) + "\n";
    // The search resumes after the previous marker, so markers must come in the order they were
    // written. The newline in the marker keeps number 1 from matching the line of number 12.
    const std::size_t at = formatted.find(marker, starts.empty() ? 0 : starts.back());
    if (at == std::string_view::npos) return;  // rustfmt moved them: use the fallback
    starts.push_back(at + marker.size());
  }
  for (std::size_t k = 0; k < indices.size(); ++k) {
    // The code ends where the next marker begins. With a 20-byte marker 2 at offset 500, `starts`
    // holds 520 and searching backwards from 519 finds 500.
    const std::size_t end = k + 1 < indices.size()
                                ? formatted.rfind("// quillon-expand:", starts[k + 1] - 1)
                                : formatted.size();
    std::string_view text = formatted.substr(starts[k], end - starts[k]);
    while (text.ends_with("\n\n")) text.remove_suffix(1);
    printed[indices[k]] = std::string(text);
  }
}

struct Expansion {
  std::string header;
  TokenStream code;
};

// rustfmt takes seconds to minutes on the long nested length expressions of
// big definitions, so those keep the built-in layout, and a stuck run is cut
// short.
constexpr std::size_t kLargestForRustfmt = 4096;  // bytes of one-line code
constexpr std::chrono::seconds kRustfmtTimeout{10};

// Readable output: one rustfmt run for all the expansions that are small
// enough, the built-in printer for the others and when rustfmt fails.
std::string print_readable_expansions(const std::vector<Expansion>& expansions,
                                      bool use_rustfmt) {
  std::vector<std::string> printed(expansions.size());
  std::vector<std::size_t> for_rustfmt;
  std::string code;
  for (std::size_t i = 0; i < expansions.size(); ++i) {
    if (!use_rustfmt) break;
    std::string raw = print_raw(expansions[i].code.tokens());
    // Skipping leaves `printed[i]` empty, which later selects the built-in printer. Exactly 4096
    // bytes still goes to rustfmt.
    if (raw.size() > kLargestForRustfmt) continue;
    // Markers rustfmt keeps in place, to split its output by definition.
    code += "// quillon-expand:" + std::to_string(i) + "\n" + raw + "\n\n";
    // The positions in `expansions` are kept because skipped ones leave gaps: if the second of
    // three is too large, this holds 0 and 2.
    for_rustfmt.push_back(i);
  }
  if (!for_rustfmt.empty()) {
    if (auto formatted = run_rustfmt(code, kRustfmtTimeout)) {
      split_formatted(*formatted, for_rustfmt, printed);
    }
  }
  std::string out;
  for (std::size_t i = 0; i < expansions.size(); ++i) {
    if (i > 0) out += '\n';
    out += expansions[i].header + "\n";
    out += printed[i].empty() ? print_readable(expansions[i].code.tokens()) : printed[i];
  }
  return out;
}

}  // namespace

ExpandReport expand_source(std::string_view file_name, std::string_view source,
                           const Options& options, const Configuration& configuration) {
  ExpandReport report;
  auto lexed_or_error = lexer::lex(source);
  if (auto* error = get_if<lexer::LexError>(&lexed_or_error)) {
    report.errors +=
        position(file_name, error->location) + ": error: " + error->message + "\n";
    report.lex_failed = true;
    return report;
  }
  const lexer::Lexed& lexed = get<lexer::Lexed>(lexed_or_error);
  const std::span<const Token> tokens = lexed.tokens;
  const auto location_of = [&](std::size_t entry) {
    return position(file_name, lexed.locations[tokens[entry].span()]);
  };

  const auto entry_of = [&](const Token* token) {
    return static_cast<std::size_t>(token - tokens.data());
  };
  std::vector<const Token*> reported;
  std::vector<std::vector<Token>> inputs;  // the expansions refer into them
  std::vector<Expansion> expansions;
  const FoundDefinitions found = find_definitions(tokens);
  EnclosingItems around(tokens, found, configuration);
  inputs.reserve(found.definitions.size());
  for (const FoundDefinition& definition : found.definitions) {
    auto configured =
        derive_input(tokens, definition, configuration, around, options.all);
    if (auto* problem = std::get_if<CfgProblem>(&configured)) {
      ++report.failed;
      // A problem in an enclosing item's attributes is reported once.
      if (std::find(reported.begin(), reported.end(), problem->at) != reported.end()) {
        continue;
      }
      reported.push_back(problem->at);
      report.errors +=
          location_of(entry_of(problem->at)) + ": error: " + problem->message + "\n";
      ++report.failed;
      continue;
    }
    DeriveInput& input = std::get<DeriveInput>(configured);
    if (!input.exists || (!input.derive && !options.all)) continue;
    inputs.push_back(std::move(input.tokens));
    DeriveResult result = derive_quillon(inputs.back(), options.form);
    if (auto* failure = get_if<DeriveFailure>(&result)) {
      // A misused attribute is the compiler's error at its tokens; any other
      // failure is the derive's panic, at the derive.
      if (failure->located) {
        report.errors += position(file_name, lexed.locations[failure->first]) +
                         ": error: " + std::string(failure->message) + "\n";
      } else {
        const std::size_t at =
            input.derive ? entry_of(input.derive) : definition.keyword_at;
        report.errors += location_of(at) + ": error: proc-macro derive panicked: " +
                         std::string(failure->message) + "\n";
      }
      ++report.failed;
      continue;
    }
    ++report.expanded;
    const std::string where = definition.scope.empty() ? "" : " in " + definition.scope;
    expansions.push_back({"// " + std::string(definition.keyword) + " " +
                              definition.path + where + " (" +
                              location_of(definition.begin) + ")",
                          get<TokenStream>(std::move(result))});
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
