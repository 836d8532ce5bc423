// Expands the derived definitions of one source text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "cfg_predicate.h"
#include "options.h"

namespace quillon::expand {

struct ExpandReport {
  std::string output;  // headers and generated code
  std::string errors;  // one `file:line:column: error: ...` line per problem
  std::size_t expanded = 0;
  std::size_t failed = 0;
  bool lex_failed = false;
};

// `file_name` only labels headers and errors; `configuration` decides the
// `cfg` predicates.
ExpandReport expand_source(std::string_view file_name, std::string_view source,
                           const Options& options, const Configuration& configuration);

}  // namespace quillon::expand
