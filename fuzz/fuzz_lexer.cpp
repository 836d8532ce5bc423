// Arbitrary bytes as Rust source through the tools' lexer, and what it lexes
// through the derive entry.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = quillon::fuzz::check_source(std::span(data, size));
  if (!problem.empty()) {
    std::fprintf(stderr, "fuzz_lexer: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
