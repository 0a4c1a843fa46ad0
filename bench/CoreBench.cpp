// Core costs: a frame over many active components, and raising callback lists.
#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "tests/common/CountingAllocator.h"

#include <benchmark/benchmark.h>

namespace {

struct Spinner : Engine::Component {
  float Angle = 0;

 protected:
  void OnUpdate() override { Angle += 1.0f; }
};

struct Idle : Engine::Component {};

// A frame with `n` objects, each with one per-frame component and one without per-frame hooks.
void BM_FramePerActiveComponent(benchmark::State& state) {
  Engine::Runtime runtime;
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto& o = runtime.ActiveScene().CreateObject("O");
    o.AddComponent<Spinner>();
    o.AddComponent<Idle>();
  }
  runtime.StepFrames(3);  // start everything, drop idle components from the phase lists
  const std::size_t allocationsBefore = Bench::AllocationCount();
  for (auto _ : state) runtime.Step(1.0 / 60.0);
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(Bench::AllocationCount() - allocationsBefore) / static_cast<double>(state.iterations()));
  state.counters["ns/component"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FramePerActiveComponent)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CallbackRaise(benchmark::State& state) {
  Engine::Callback<int> event;
  int sum = 0;
  for (int i = 0; i < state.range(0); ++i) event.Add([&sum](int v) { sum += v; });
  const std::size_t allocationsBefore = Bench::AllocationCount();
  for (auto _ : state) {
    event.Raise(1);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["allocs/raise"] = benchmark::Counter(
      static_cast<double>(Bench::AllocationCount() - allocationsBefore) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CallbackRaise)->Arg(1)->Arg(10)->Arg(100);

}  // namespace
