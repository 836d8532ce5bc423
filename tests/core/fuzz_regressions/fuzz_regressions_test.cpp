// Replays what the fuzz targets found, and their seeds, through the same
// decoders and checks, so that the normal test run keeps them fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_checks.h"

namespace quillon::fuzz {
namespace {

namespace fs = std::filesystem;

// The file's bytes in a block of exactly their size, as a fuzzer hands
// them over: a read past the end is then one the address sanitizer reports.
std::vector<std::uint8_t> read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in),
                          std::istreambuf_iterator<char>()};
  return {bytes.begin(), bytes.end()};
}

// Every file under fuzz/<kind>/<target>; a missing directory holds none.
std::vector<fs::path> cases_of(std::string_view target) {
  std::vector<fs::path> paths;
  for (const char* kind : {"regressions", "corpus"}) {
    const fs::path dir = fs::path(QUILLON_SOURCE_DIR) / "fuzz" / kind / target;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file()) paths.push_back(entry.path());
    }
  }
  return paths;
}

TEST(FuzzRegressions, DeriveInputsKeepTheirInvariants) {
  const auto paths = cases_of("fuzz_derive");
  EXPECT_FALSE(paths.empty()) << "the seed corpus is missing";
  for (const fs::path& path : paths) {
    EXPECT_EQ(check_derive(read_bytes(path)), "") << path;
  }
}

TEST(FuzzRegressions, AbiInputsKeepTheirInvariants) {
  const auto paths = cases_of("fuzz_abi");
  EXPECT_FALSE(paths.empty()) << "the seed corpus is missing";
  for (const fs::path& path : paths) {
    EXPECT_EQ(check_abi(read_bytes(path)), "") << path;
  }
}

TEST(FuzzRegressions, SourcesLexAndKeepTheirInvariants) {
  const auto paths = cases_of("fuzz_lexer");
  EXPECT_FALSE(paths.empty()) << "the seed corpus is missing";
  for (const fs::path& path : paths) {
    EXPECT_EQ(check_source(read_bytes(path)), "") << path;
  }
}

}  // namespace
}  // namespace quillon::fuzz
