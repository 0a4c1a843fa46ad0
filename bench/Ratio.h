#pragma once
// Side-by-side timing: a benchmark whose goal is a ratio runs its baseline (a plain SDL program, a
// std::fill pass, a counting loop, written inside the benchmark) and the engine's version in the
// same iterations, alternately, so both see the same machine state. The benchmark's own time is
// the engine's; the counters say what the goal is about:
//   baseline_us, subject_us   mean time of one run of each
//   ratio                     subject / baseline (1.0 = as fast as the baseline)

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace Bench {

// Process CPU seconds (every thread), for goals about CPU use rather than latency.
inline double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct WallClock {
  static double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
};
struct CpuClock {
  static double Now() { return ProcessCpuSeconds(); }
};

// Register with ->UseManualTime().
template <class Clock = WallClock, class Baseline, class Subject>
void RunRatio(benchmark::State& state, Baseline&& baseline, Subject&& subject) {
  double baselineTotal = 0, subjectTotal = 0;
  for (auto _ : state) {
    double t0 = Clock::Now();
    baseline();
    double t1 = Clock::Now();
    subject();
    double t2 = Clock::Now();
    baselineTotal += t1 - t0;
    subjectTotal += t2 - t1;
    state.SetIterationTime(t2 - t1);
  }
  const auto n = static_cast<double>(state.iterations());
  if (n <= 0) return;
  state.counters["baseline_us"] = baselineTotal / n * 1e6;
  state.counters["subject_us"] = subjectTotal / n * 1e6;
  state.counters["ratio"] = baselineTotal > 0 ? subjectTotal / baselineTotal : 0;
}

}  // namespace Bench
