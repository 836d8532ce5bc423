/*
 * Holds the help text and turns the argument list into either an Options value or a UsageError.
 * One pass runs left to right through an if-else chain: file operands and plain flags are compared
 * directly, while options that carry a value go through option_value, which shares the index and
 * the error slot with the loop. The `--cfg`, `--check-cfg` and `--form` values are checked on the
 * spot; file names, the target, features and the manifest path are stored as given. The first
 * error ends the pass and becomes the result.
 */
#include "options.h"

#include <optional>

namespace quillon::expand {

// A const pointer at namespace scope is local to its source file by default; the extern
// declaration in options.h, included above, is what lets other files link to this one. The raw
// string ends at the first closing parenthesis directly followed by a double quote, so the help
// text must not contain that pair.
const char* const kHelpText =
    R"(Usage: quillon-expand [OPTIONS] [FILE ...]

Shows what #[derive(Enum)] generates. Reads Rust source from each FILE (or
from standard input when there is no FILE or FILE is -), finds every struct,
enum and union whose attributes include a derive naming Enum (Enum,
quillon::Enum, ..., also through #[cfg_attr]), at any depth, runs the derive
on it as the compiler would and prints, for each definition, a header line

    // enum path::Name (file:line:column)

(`// enum Name in fn path::f (...)` for one local to a function) followed by
the generated impls. As the compiler does, it first applies #[cfg] and
#[cfg_attr] to the definition, to its variants and fields and to the items
around it: a definition that a cfg removes is not shown. The derive then gets
the definition from its first outer attribute to the end of its body,
without the derive attributes up to the one that names Enum. The arguments
of macro invocations and macro_rules! bodies are not searched: they are not
items until the macro runs.

Options:
  --all         expand every struct, enum and union, derived or not
  --raw         print each expansion as its exact token stream on one line,
                spaced as proc_macro::TokenStream's Display does. Pasted
                in place of the derive, the small form's sums raise
                unused_parens, `(0usize + 0)`: they keep the parentheses
                of the form's fixed template, which the compiler does not
                lint in a derive's output; allow the lint there
  --no-rustfmt  use the built-in printer even when rustfmt is on the PATH
                (by default readable output goes through
                `rustfmt --edition 2021 --emit stdout`, falling back to the
                built-in printer when rustfmt is missing, fails or takes more
                than 10 seconds; expansions longer than 4 KiB always use the
                built-in printer, as rustfmt is very slow on them)
  --form FORM   write every definition in FORM, `small` or `linear`, instead
                of the form the derive chooses (`budget`, the default); the
                benchmarks use it to build both forms of the same definitions
  --summary     print the number of expanded and failed definitions on
                standard error at the end
  -h, --help    print this help and exit
  --            treat every later argument as a file

Configuration, what #[cfg] and #[cfg_attr] predicates are evaluated against:
  --cfg NAME[="VALUE"]
                    set a name, as rustc's --cfg does
                    (--cfg 'feature="serde"' for a cargo feature)
  --check-cfg 'cfg(NAME, ...)'
                    declare names that are unset unless --cfg sets them, as
                    rustc's --check-cfg does (values(...) is ignored)
  --test            set test, as rustc --test does
  --release         unset debug_assertions, as an optimised build does
  --target TRIPLE   take the target's names for TRIPLE instead of the host
The target's names (unix, windows, panic, target_os, target_pointer_width,
...) are those that `rustc --print cfg` prints, run once when a predicate
first needs them (RUSTC names another rustc than the one on the PATH). A
predicate that needs a name nothing sets or declares (a feature no --cfg,
--check-cfg or Cargo.toml names), or the target's names when rustc cannot
tell them, is reported as an error of that definition rather than guessed.

The crate's features, as cargo sets them, come from the Cargo.toml nearest
above each FILE, or from the one --manifest-path names (the only one for
standard input): feature="NAME" for each feature the build enables, the
default ones unless told otherwise (an optional dependency that no `dep:`
entry names is a feature too), and no other feature. The names that
`[lints.rust] unexpected_cfgs = { check-cfg = [...] }` declares (the
workspace's with `[lints] workspace = true`) are unset unless --cfg sets
them, and so is docsrs. A manifest that cannot be read, or a selected
feature the crate lacks, is reported, and nothing is taken from it.
  --features NAME,...
  -F NAME,...       enable these features too, as cargo does (`dep/feature`
                    turns on the optional dependency `dep` and its feature)
  --all-features    enable every feature
  --no-default-features
                    leave the default features off
  --manifest-path PATH
                    read PATH instead of the nearest Cargo.toml

Errors go to standard error as file:line:column: error: message. A definition
whose expansion fails, or whose cfg predicates are malformed or undecidable,
is reported there and the others are still expanded.

Exit status:
  0  every definition expanded
  1  some definition failed to expand or to be configured, some file
     failed to lex, or a Cargo.toml could not be used
  2  usage error, or a file could not be read
)";

namespace {

// `--name VALUE` or `--name=VALUE`: the value, advancing `i` past it, or
// nothing when `args[i]` is not that option.
std::optional<std::string_view> option_value(std::span<const std::string_view> args,
                                             std::size_t& i, std::string_view name,
                                             std::optional<UsageError>& error) {
  const std::string_view arg = args[i];
  // The prefix match is just a first filter, and the two tests after it rule out longer names:
  // `--formats` starts with `--form`, but has `a` rather than `=` at index 6 and a different size,
  // so it is not taken.
  if (!arg.starts_with(name)) return std::nullopt;
  // The value starts after the first `=` and may hold more of them: for `--cfg`, the argument
  // `--cfg=feature="serde"` has `=` at index 5 and gives `feature="serde"`. With `--cfg=` the
  // value is empty, which still counts as given, and `i` does not move.
  if (arg.size() > name.size() && arg[name.size()] == '=')
    return arg.substr(name.size() + 1);
  if (arg.size() != name.size()) return std::nullopt;
  // An empty result also means that the argument is another option, so a missing value is told
  // apart by filling `error`.
  if (i + 1 == args.size()) {
    error = UsageError{"option '" + std::string(name) + "' needs a value"};
    return std::nullopt;
  }
  // This leaves `i` on the value, and the loop's own increment then steps past it. The next
  // argument is taken whatever it looks like: `--target --raw` makes `--raw` the target and does
  // not switch raw output on.
  return args[++i];
}

}  // namespace

// When an option is repeated, the last `--form`, `--target` or `--manifest-path` wins, while
// files, `--cfg`, `--check-cfg` and feature arguments add up in the order given.
std::variant<Options, UsageError> parse_options(std::span<const std::string_view> args) {
  Options options;
  bool only_files = false;
  std::optional<UsageError> error;
  // Testing `error` before each argument keeps the first message from being replaced by a later
  // one.
  for (std::size_t i = 0; i < args.size() && !error; ++i) {
    const std::string_view arg = args[i];
    // This test comes first so that after `--` even `--raw` or a second `--` is a file name. A
    // lone `-` needs its own comparison because it starts with a dash; an empty argument does not,
    // and is kept as a file.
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
    } else if (arg == "--test") {
      options.build.test = true;
    } else if (arg == "--release") {
      options.build.debug_assertions = false;
    } else if (arg == "-h" || arg == "--help") {
      // Parsing goes on after the help flag, so a bad argument later on the line still gives a
      // UsageError instead of the help request.
      options.help = true;
    } else if (auto argument = option_value(args, i, "--cfg", error)) {
      auto entry = parse_cfg_entry(*argument);
      if (!entry) {
        error = UsageError{"invalid --cfg argument '" + std::string(*argument) +
                           "' (expected NAME or NAME=\"VALUE\")"};
      } else {
        options.build.set.push_back(std::move(*entry));
      }
    } else if (auto check = option_value(args, i, "--check-cfg", error)) {
      auto names = parse_check_cfg(*check);
      if (!names) {
        error = UsageError{"invalid --check-cfg argument '" + std::string(*check) +
                           "' (expected cfg(NAME, ...))"};
      } else {
        // One `--check-cfg` can declare several names, so the whole list is appended to those from
        // earlier ones.
        options.build.declared.insert(options.build.declared.end(), names->begin(),
                                      names->end());
      }
    } else if (auto form = option_value(args, i, "--form", error)) {
      // Naming the default is useful after another `--form`: `--form small --form budget` ends as
      // ByBudget.
      if (*form == "budget") {
        options.form = OutputForm::ByBudget;
      } else if (*form == "small") {
        options.form = OutputForm::Small;
      } else if (*form == "linear") {
        options.form = OutputForm::Linear;
      } else {
        error = UsageError{"invalid --form argument '" + std::string(*form) +
                           "' (expected small, linear or budget)"};
      }
    } else if (auto triple = option_value(args, i, "--target", error)) {
      options.target = *triple;
    } else if (arg == "--all-features") {
      options.features.all_features = true;
    } else if (arg == "--no-default-features") {
      options.features.default_features = false;
    } else if (auto features = option_value(args, i, "--features", error)) {
      // The value is stored unsplit, so `--features a,b` adds the single entry `a,b`. The `-F`
      // branch appends to the same list.
      options.features.features.emplace_back(*features);
    } else if (auto short_features = option_value(args, i, "-F", error)) {
      options.features.features.emplace_back(*short_features);
    } else if (auto manifest = option_value(args, i, "--manifest-path", error)) {
      options.manifest_path = *manifest;
    } else if (!error) {
      // A lone `--form` at the end of the line sets `error` in its own branch, then falls through
      // the remaining ones to here. Without this guard its "needs a value" message would be
      // overwritten by "unknown option".
      error = UsageError{"unknown option '" + std::string(arg) + "'"};
    }
  }
  if (error) return *error;
  return options;
}

}  // namespace quillon::expand
