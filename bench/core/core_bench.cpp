// The core on generated definitions: parse+expand through derive_quillon,
// the C interface's codec alone, and the whole exported call.
//
//   quillon_bench_core [--definitions=FILE ...] [benchmark flags]
//
// Each FILE (Rust source holding only definitions, such as the compiler
// benchmark's plain crates) adds the workloads `*/crate:<file stem>`, which
// run the derive over every definition of the file in turn.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "abi/abi_codec.h"
#include "abi/quillon_abi.h"
#include "alloc_counter.h"
#include "definition_file.h"
#include "definitions.h"
#include "entry/derive_quillon.h"
#include "rust_lexer.h"

namespace {

using quillon::Token;
using quillon::TokenStream;
namespace abi = quillon::abi;
namespace bench = quillon::bench;

// One benchmark input: the lexed items of a source, their records for the C
// interface, and the core's output for each, all made on first use.
class Workload {
 public:
  Workload(std::string name, std::function<std::string()> make_source)
      : name_(std::move(name)), make_source_(std::move(make_source)) {}

  const std::string& name() const { return name_; }

  void prepare() {
    if (prepared_) return;
    prepared_ = true;
    source_ = make_source_();
    auto lexed = quillon::lexer::lex(source_);
    if (auto* error = get_if<quillon::lexer::LexError>(&lexed)) {
      fail("does not lex: " + error->message);
      return;
    }
    lexed_ = get<quillon::lexer::Lexed>(std::move(lexed));
    items_ = bench::split_items(lexed_.tokens);
    for (auto item : items_) {
      input_tokens_ += item.size();
      records_.push_back(abi::encode_tokens(item));
    }
  }

  // The outputs are kept only for the encoding benchmark: the largest
  // workloads' outputs take gigabytes.
  void prepare_outputs() {
    prepare();
    if (!outputs_.empty() || !error_.empty()) return;
    for (auto item : items_) {
      auto result = quillon::derive_quillon(item);
      if (auto* failure = get_if<quillon::DeriveFailure>(&result)) {
        fail("does not derive: " + failure->message);
        return;
      }
      outputs_.push_back(get<TokenStream>(std::move(result)));
    }
  }
  void release_outputs() { outputs_ = {}; }

  std::size_t output_tokens() {
    if (output_tokens_ == 0 && error_.empty()) {
      prepare_outputs();
      for (const auto& output : outputs_) output_tokens_ += output.size();
    }
    return output_tokens_;
  }

  const std::string& error() const { return error_; }
  std::span<const std::span<const Token>> items() const { return items_; }
  std::span<const abi::EncodedTokens> records() const { return records_; }
  std::span<const TokenStream> outputs() const { return outputs_; }
  std::size_t input_tokens() const { return input_tokens_; }

 private:
  void fail(std::string message) { error_ = name_ + " " + std::move(message); }

  std::string name_;
  std::function<std::string()> make_source_;
  bool prepared_ = false;
  std::string source_;
  quillon::lexer::Lexed lexed_;
  std::vector<std::span<const Token>> items_;
  std::vector<abi::EncodedTokens> records_;
  std::vector<TokenStream> outputs_;
  std::size_t input_tokens_ = 0;
  std::size_t output_tokens_ = 0;
  std::string error_;
};

// What a benchmark reports, per iteration: which token counts it moved and
// how many allocations it made.
struct Moved {
  bool input = false;
  bool output = false;
};

void report(benchmark::State& state, Workload& work, Moved moved,
            std::uint64_t allocations) {
  using benchmark::Counter;
  const auto iterations = static_cast<double>(state.iterations());
  const auto input = static_cast<double>(work.input_tokens());
  const auto output = static_cast<double>(work.output_tokens());
  state.counters["in_tokens"] = input;
  state.counters["out_tokens"] = output;
  if (moved.input)
    state.counters["in_tok/s"] = Counter(input * iterations, Counter::kIsRate);
  if (moved.output) {
    state.counters["out_tok/s"] = Counter(output * iterations, Counter::kIsRate);
    // Seconds per output token: flat when the work is linear in the output.
    state.counters["s/out_tok"] =
        Counter(output * iterations, Counter::kIsRate | Counter::kInvert);
  }
  const double per = moved.output ? output : input;
  if (iterations > 0 && per > 0) {
    state.counters["allocs/tok"] = static_cast<double>(allocations) / (iterations * per);
  }
}

bool ready(benchmark::State& state, Workload& work) {
  work.output_tokens();
  if (!work.error().empty()) {
    state.SkipWithError(work.error().c_str());
    return false;
  }
  return true;
}

void bench_derive(benchmark::State& state, Workload& work) {
  if (!ready(state, work)) return;
  work.release_outputs();
  const std::uint64_t before = bench::allocation_count();
  for (auto _ : state) {
    for (auto item : work.items()) {
      auto result = quillon::derive_quillon(item);
      benchmark::DoNotOptimize(result);
    }
  }
  report(state, work, {.input = true, .output = true},
         bench::allocation_count() - before);
}

void bench_decode(benchmark::State& state, Workload& work) {
  if (!ready(state, work)) return;
  work.release_outputs();
  const std::uint64_t before = bench::allocation_count();
  for (auto _ : state) {
    for (const auto& records : work.records()) {
      auto tokens = abi::decode_tokens(records.view());
      benchmark::DoNotOptimize(tokens);
    }
  }
  report(state, work, {.input = true}, bench::allocation_count() - before);
}

void bench_encode(benchmark::State& state, Workload& work) {
  if (!ready(state, work)) return;
  work.prepare_outputs();
  const std::uint64_t before = bench::allocation_count();
  for (auto _ : state) {
    for (const auto& output : work.outputs()) {
      auto records = abi::encode_tokens(output.tokens());
      benchmark::DoNotOptimize(records);
    }
  }
  report(state, work, {.output = true}, bench::allocation_count() - before);
  work.release_outputs();
}

// What the Rust bridge calls: decode, derive, encode, release.
void bench_exported(benchmark::State& state, Workload& work) {
  if (!ready(state, work)) return;
  work.release_outputs();
  const std::uint64_t before = bench::allocation_count();
  for (auto _ : state) {
    for (const auto& records : work.records()) {
      const QuillonTokens input = records.view();
      QuillonResult result{};
      quillon_derive(&input, &result);
      if (result.status != QUILLON_OK) {
        state.SkipWithError("the exported call failed");
        quillon_result_free(&result);
        return;
      }
      benchmark::DoNotOptimize(result.output.tokens);
      quillon_result_free(&result);
    }
  }
  report(state, work, {.input = true, .output = true},
         bench::allocation_count() - before);
}

std::vector<std::unique_ptr<Workload>> generated_workloads() {
  std::vector<std::unique_ptr<Workload>> workloads;
  auto add = [&](std::string name, std::function<std::string()> make) {
    workloads.push_back(std::make_unique<Workload>(std::move(name), std::move(make)));
  };
  // Unit variants: output linear in the variants.
  for (std::size_t variants : {1'000, 10'000, 100'000}) {
    add("unit_enum:" + std::to_string(variants),
        [=] { return bench::unit_enum(variants); });
  }
  // Three fields per variant: every variant copies the running length, so
  // the output grows with the square of the variants.
  for (std::size_t variants : {100, 300, 1'000}) {
    add("fielded_enum:" + std::to_string(variants) + "x3",
        [=] { return bench::fielded_enum(variants, 3); });
  }
  // Each field copies the running product: output quadratic in the fields.
  for (std::size_t fields : {16, 64, 256}) {
    add("struct:" + std::to_string(fields), [=] { return bench::wide_struct(fields); });
  }
  return workloads;
}

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  return {std::istreambuf_iterator<char>(file), {}};
}

// Takes out the `--definitions=FILE` arguments, leaving benchmark's own.
std::vector<std::string> take_definition_files(int& argc, char** argv) {
  constexpr std::string_view flag = "--definitions=";
  std::vector<std::string> files;
  int kept = 1;
  for (int at = 1; at < argc; ++at) {
    std::string_view arg = argv[at];
    if (arg.starts_with(flag)) {
      files.emplace_back(arg.substr(flag.size()));
    } else {
      argv[kept++] = argv[at];
    }
  }
  argc = kept;
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  auto workloads = generated_workloads();
  for (const auto& path : take_definition_files(argc, argv)) {
    const std::string stem = std::filesystem::path(path).stem().string();
    workloads.push_back(
        std::make_unique<Workload>("crate:" + stem, [path] { return read_file(path); }));
  }
  for (const auto& work : workloads) {
    Workload* w = work.get();
    benchmark::RegisterBenchmark(("derive/" + w->name()).c_str(),
                                 [w](benchmark::State& s) { bench_derive(s, *w); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("abi_decode/" + w->name()).c_str(),
                                 [w](benchmark::State& s) { bench_decode(s, *w); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("abi_encode/" + w->name()).c_str(),
                                 [w](benchmark::State& s) { bench_encode(s, *w); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("exported/" + w->name()).c_str(),
                                 [w](benchmark::State& s) { bench_exported(s, *w); })
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
