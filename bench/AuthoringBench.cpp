// Authoring costs: cloning a template during play (must stay linear in its size) and reading a
// scene file.
#include "engine/authoring/Prefab.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <benchmark/benchmark.h>

namespace {

// Builds a detached tree of components that refer to each other, then times two things:
// instantiating it into a live scene, and parsing the scene text written from it. The references
// make both paths deal with links between objects, not just plain values. Each benchmark registers
// Linked before it builds the tree, and the text path is handed that same registry for writing and
// loading.
class Linked : public Engine::Component {
 public:
  static void Describe(Engine::TypeBuilder<Linked>& t) {
    t.Field("_root", &Linked::_root).Field("_previous", &Linked::_previous).Field("_weight", &Linked::_weight);
  }
  Engine::Ref<Engine::SceneObject> _root;
  Engine::Ref<Linked> _previous;
  float _weight = 1;
};

// A detached prototype: a root and `n` children, each referring to the root and its previous sibling.
std::unique_ptr<Engine::SceneObject> MakePrototype(int n) {
  auto root = Engine::SceneObject::CreateDetached("Root");
  // The root's own link keeps both references empty and gives the first child something to point
  // back to. With n = 10 the tree has 11 objects and 11 links.
  Linked* previous = &root->AddComponent<Linked>();
  for (int i = 0; i < n; ++i) {
    auto& child = root->CreateChild("Child");
    auto& link = child.AddComponent<Linked>();
    link._root = root.get();
    link._previous = previous;
    previous = &link;
  }
  return root;
}

void BM_InstantiateTemplate(benchmark::State& state) {
  Engine::TypeRegistry::Global().Register<Linked>("BenchLinked");
  Engine::Runtime runtime;
  auto prototype = MakePrototype(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Engine::SceneObject* clone = Engine::Instantiate(*prototype, runtime.ActiveScene());
    benchmark::DoNotOptimize(clone);
    // Removing the clone stays outside the measured time, and keeps clones from piling up in the
    // scene across iterations.
    state.PauseTiming();
    Engine::SceneObject::Destroy(clone);
    runtime.StepFrames(1);
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * (state.range(0) + 1));
}
BENCHMARK(BM_InstantiateTemplate)->RangeMultiplier(10)->Range(10, 10000)->Complexity(benchmark::oN);

void BM_LoadSceneText(benchmark::State& state) {
  Engine::TypeRegistry::Global().Register<Linked>("BenchLinked");
  auto prototype = MakePrototype(static_cast<int>(state.range(0)));
  std::vector<const Engine::SceneObject*> roots{prototype.get()};
  // Written once before the loop, so an iteration covers parsing and, as loaded goes out of scope,
  // freeing the result.
  const std::string text =
      Engine::SceneLoader::ToText(Engine::SceneLoader::Write(roots, Engine::TypeRegistry::Global(), nullptr));
  for (auto _ : state) {
    auto loaded = Engine::SceneLoader::LoadText(text, "bench.json", Engine::TypeRegistry::Global(), nullptr);
    benchmark::DoNotOptimize(loaded);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LoadSceneText)->Arg(100)->Arg(1000);

}  // namespace
