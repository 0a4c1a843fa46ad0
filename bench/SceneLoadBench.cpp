// Loading a scene file must stay linear in its object count, whatever the order of its objects:
// parents listed before their children or after them, a flat scene of roots, and the end of the
// scene (its objects freed at the end of a frame).
#include "engine/authoring/SceneLoader.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

namespace {

enum Shape { Flat = 0, ParentsFirst = 1, ChildrenFirst = 2 };
constexpr std::size_t CHAIN = 100;  // objects per parent chain in the nested shapes

// `count` objects: all roots (flat), or chains of CHAIN objects listed top-down or bottom-up.
std::string SceneText(std::size_t count, Shape shape) {
  std::string text = R"({"objects":[)";
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t i = shape == ChildrenFirst ? count - 1 - k : k;
    if (k > 0) text += ',';
    if (shape == Flat || i % CHAIN == 0) {
      text += fmt::format(R"({{"id":"o{}","transform":{{"position":[{},0,0]}}}})", i, i % 7);
    } else {
      text += fmt::format(R"({{"id":"o{}","parent":"o{}","transform":{{"position":[1,0,0]}}}})", i, i - 1);
    }
  }
  return text + "]}";
}

void BM_LoadAndEndScene(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const auto shape = static_cast<Shape>(state.range(1));
  const std::string text = SceneText(count, shape);
  Engine::Runtime runtime;
  for (auto _ : state) {
    auto roots = Engine::SceneLoader::LoadText(text, "bench.json", Engine::TypeRegistry::Global(), nullptr);
    std::vector<Engine::SceneObject*> attached;
    attached.reserve(roots.size());
    for (auto& root : roots) attached.push_back(&runtime.ActiveScene().AddRoot(std::move(root)));
    for (Engine::SceneObject* root : attached) Engine::SceneObject::Destroy(root);
    runtime.StepFrames(1);  // frees them
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetLabel(shape == Flat ? "flat" : shape == ParentsFirst ? "parents first" : "children first");
}
BENCHMARK(BM_LoadAndEndScene)
    ->ArgsProduct({{10000, 100000}, {Flat, ParentsFirst, ChildrenFirst}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
