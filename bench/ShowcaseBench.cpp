// Frame cost of the showcase scene (every renderer and UI widget) at 540 × 960 through the SDL
// software renderer off screen: the whole frame, scene logic, UI layout and drawing included.
#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/authoring/CoreTypes.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Host.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/showcase/Showcase.h"
#include "engine/ui/UiTypes.h"
#include "engine/vcam/VcamTypes.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_ShowcaseFrameSoftware(benchmark::State& state) {
  // The showcase uses engine types only (the benchmark program does not link the game).
  Engine::TypeRegistry& registry = Engine::TypeRegistry::Global();
  Engine::RegisterCoreTypes(registry);
  Engine::RegisterRenderTypes(registry);
  Engine::Ui::RegisterUiTypes(registry);
  Engine::RegisterAnimTypes(registry);
  Engine::RegisterAudioTypes(registry);
  Engine::RegisterVcamTypes(registry);
  Engine::RegisterShowcaseTypes(registry);
  auto host = Engine::Platform::Host::CreateOffscreen(540, 960);
  {
    Engine::Runtime runtime;
    runtime.AssetsRoot = SCRUBIN_SOURCE_DIR "/assets";
    host->Install(runtime);
    Engine::InstallSceneLoader(runtime);
    if (!runtime.LoadSceneNow("Showcase")) {
      state.SkipWithError("the showcase scene did not load");
      return;
    }
    runtime.StepFrames(3);  // warm up: textures uploaded, buffers grown
    auto& render = runtime.Service<Engine::RenderSystem>();
    for (auto _ : state) {
      runtime.StepFrames(1);
      benchmark::DoNotOptimize(render.LastFrame().WorldTriangles);
    }
    state.counters["world_triangles"] = render.LastFrame().WorldTriangles;
  }  // the runtime goes before the host whose renderer it draws with
}
BENCHMARK(BM_ShowcaseFrameSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
