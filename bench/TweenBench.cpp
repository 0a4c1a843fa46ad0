// Tween costs: a frame's tween update with many simultaneous tweens.
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

#include <benchmark/benchmark.h>

namespace {

// `n` endless position tweens, one per object, advanced one frame per iteration.
void BM_TweenUpdate(benchmark::State& state) {
  Engine::Runtime runtime;
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto& o = runtime.ActiveScene().CreateObject("T");
    (void)Engine::Tween::MoveTo(o.GetTransform(), {1.0f + static_cast<float>(i % 7), 0, 0}, 1.0f)
        .SetEase(Engine::Ease::InOutSine)
        .SetLoops(-1, Engine::LoopType::Yoyo);
  }
  auto& manager = Engine::TweenManager::Of(runtime);
  manager.Update(1.0 / 60.0, 1.0 / 60.0);  // take every start value
  for (auto _ : state) manager.Update(1.0 / 60.0, 1.0 / 60.0);
  state.counters["ns/tween"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Creating and completing tweens: pool slots are reused.
void BM_TweenCreateAndComplete(benchmark::State& state) {
  Engine::Runtime runtime;
  auto& o = runtime.ActiveScene().CreateObject("T");
  for (auto _ : state) {
    Engine::TweenHandle h = Engine::Tween::MoveTo(o.GetTransform(), {1, 0, 0}, 1.0f);
    h.Complete();
  }
}
BENCHMARK(BM_TweenCreateAndComplete);

}  // namespace
