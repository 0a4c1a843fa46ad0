// Render cost of 1,000 sprites at 540 × 960 through the SDL software renderer off screen.
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SpriteRenderer.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Render1000SpritesSoftware(benchmark::State& state) {
  Engine::Runtime runtime;
  auto& render = runtime.Service<Engine::RenderSystem>();
  render.SetBackend(Engine::SdlRenderBackend::CreateOffscreen(540, 960));
  Engine::SceneObject& cam = runtime.ActiveScene().CreateObject("Camera");
  cam.GetTransform().SetPosition({0, 10, 0});
  cam.GetTransform().SetEulerAngles({90, 0, 0});
  auto& camera = cam.AddComponent<Engine::Camera>();
  camera.SetOrthographic(true);
  auto texture = std::make_shared<Engine::Texture>(32, 32, Engine::Color{0.9f, 0.4f, 0.2f, 1});
  auto sprite = std::make_shared<Engine::Sprite>(texture, 100.0f);
  Engine::RandomGenerator random(7);
  for (int i = 0; i < 1000; ++i) {
    Engine::SceneObject& o = runtime.ActiveScene().CreateObject("Sprite");
    o.GetTransform().SetPosition({random.Range(-2.5f, 2.5f), random.Range(0.0f, 1.0f), random.Range(-4.5f, 4.5f)});
    o.GetTransform().SetEulerAngles({90, 0, 0});
    o.AddComponent<Engine::SpriteRenderer>().SetSprite(sprite);
  }
  runtime.StepFrames(2);  // warm up: buffers grown, texture uploaded
  for (auto _ : state) {
    runtime.StepFrames(1);
    benchmark::DoNotOptimize(render.LastFrame().WorldTriangles);
  }
  state.counters["triangles"] = render.LastFrame().WorldTriangles;
}
BENCHMARK(BM_Render1000SpritesSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
