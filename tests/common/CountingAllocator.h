#pragma once
// Counts heap allocations of the whole benchmark program (this file's .cpp replaces the global
// operator new), so a benchmark can show that its steady state allocates nothing:
//
//   const auto before = Bench::AllocationCount();
//   ... timed loop ...
//   state.counters["allocs/iter"] = double(Bench::AllocationCount() - before) / state.iterations();

#include <cstdint>

namespace Bench {

// Allocations made through operator new since the program started (any thread).
[[nodiscard]] std::uint64_t AllocationCount();

}  // namespace Bench
