#include "options.h"

namespace quillon::expand {

const char* const kHelpText =
    R"(Usage: quillon-expand [OPTIONS] [FILE ...]

Shows what #[derive(Enum)] generates. Reads Rust source from each FILE (or
from standard input when there is no FILE or FILE is -), finds every struct,
enum and union whose attributes include a derive naming Enum (Enum,
quillon::Enum, ...), at any depth, runs the derive on it as the compiler would
and prints, for each definition, a header line

    // enum path::Name (file:line:column)

followed by the generated impls. The derive gets the definition from its
first outer attribute to the end of its body, without the #[derive(...)]
attribute that names Enum, as the compiler passes it. The arguments of macro
invocations and macro_rules! bodies are not searched: they are not items
until the macro runs.

Options:
  --all         expand every struct, enum and union, derived or not
  --raw         print each expansion as its exact token stream on one line,
                spaced as proc_macro::TokenStream's Display does
  --no-rustfmt  use the built-in printer even when rustfmt is on the PATH
                (by default readable output goes through
                `rustfmt --edition 2021 --emit stdout`, falling back to the
                built-in printer when rustfmt is missing, fails or takes more
                than 10 seconds; expansions longer than 4 KiB always use the
                built-in printer, as rustfmt is very slow on them)
  --summary     print the number of expanded and failed definitions on
                standard error at the end
  -h, --help    print this help and exit
  --            treat every later argument as a file

Errors go to standard error as file:line:column: error: message. A definition
whose expansion fails is reported there and the others are still expanded.

Exit status:
  0  every definition expanded
  1  some definition failed to expand, or some file failed to lex
  2  usage error, or a file could not be read
)";

std::variant<Options, UsageError> parse_options(std::span<const std::string_view> args) {
  Options options;
  bool only_files = false;
  for (std::string_view arg : args) {
    if (only_files || arg == "-" || !arg.starts_with("-")) {
      options.files.emplace_back(arg);
    } else if (arg == "--") {
      only_files = true;
    } else if (arg == "--all") {
      options.all = true;
    } else if (arg == "--raw") {
      options.raw = true;
    } else if (arg == "--no-rustfmt") {
      options.rustfmt = false;
    } else if (arg == "--summary") {
      options.summary = true;
    } else if (arg == "-h" || arg == "--help") {
      options.help = true;
    } else {
      return UsageError{"unknown option '" + std::string(arg) + "'"};
    }
  }
  return options;
}

}  // namespace quillon::expand
