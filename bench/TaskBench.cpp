// Resume cost of suspended tasks and the allocation behaviour of the task scheduler.

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Tasks.h"
#include "tests/common/CountingAllocator.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Engine;

class BenchHost : public Component {
 public:
  std::uint64_t Passes = 0;
  FrameTask Loop() {
    while (true) {
      ++Passes;
      co_await Wait::NextFrame();
    }
  }
};

Task<> DelayLoop(std::uint64_t* passes) {
  while (true) {
    ++*passes;
    co_await Task<>::Delay(0.05);
  }
}

Task<> DelayOnce(std::uint64_t* done) {
  co_await Task<>::Delay(0);
  ++*done;
}

// Steady state: N frame tasks waiting NextFrame, all resumed once per frame.
void BM_FrameTasksNextFrame(benchmark::State& state) {
  Runtime runtime;
  auto& host = runtime.ActiveScene().CreateObject("Host").AddComponent<BenchHost>();
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) (void)StartTask(host, host.Loop());
  runtime.StepFrames(2);  // let every buffer reach its size
  const std::uint64_t allocationsBefore = Bench::AllocationCount();
  for (auto _ : state) runtime.Step(1.0 / 60.0);
  const std::uint64_t allocations = Bench::AllocationCount() - allocationsBefore;
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(host.Passes);
}
BENCHMARK(BM_FrameTasksNextFrame)->Arg(1000)->Arg(10000);

// Steady state: N awaitable tasks looping on game-time delays (most are waiting in any frame).
void BM_TaskDelayLoop(benchmark::State& state) {
  Runtime runtime;
  std::uint64_t passes = 0;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) (void)DelayLoop(&passes).Forget("loop");
  runtime.StepFrames(4);
  const std::uint64_t allocationsBefore = Bench::AllocationCount();
  for (auto _ : state) runtime.Step(1.0 / 60.0);
  const std::uint64_t allocations = Bench::AllocationCount() - allocationsBefore;
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["resumes/frame"] = static_cast<double>(passes) / static_cast<double>(state.iterations() + 4);
}
BENCHMARK(BM_TaskDelayLoop)->Arg(10000);

// Churn: every frame N short tasks start, wait a delay and end; allocations are per start only.
void BM_TaskDelayChurn(benchmark::State& state) {
  Runtime runtime;
  std::uint64_t done = 0;
  const auto count = static_cast<int>(state.range(0));
  runtime.StepFrames(1);
  const std::uint64_t allocationsBefore = Bench::AllocationCount();
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) (void)DelayOnce(&done).Forget("churn");
    runtime.Step(1.0 / 60.0);
  }
  const std::uint64_t allocations = Bench::AllocationCount() - allocationsBefore;
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
  state.counters["allocs/task"] =
      static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * static_cast<double>(count));
  benchmark::DoNotOptimize(done);
}
BENCHMARK(BM_TaskDelayChurn)->Arg(1000);

}  // namespace
