// Counts the heap allocations of this benchmark binary: the executable
// replaces the global operator new, so every allocation of the core, the
// lexer and the benchmark itself passes through the counter.
#pragma once

#include <cstdint>

namespace quillon::bench {

std::uint64_t allocation_count();

}  // namespace quillon::bench
