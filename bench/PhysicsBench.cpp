// Physics query costs: 10,000 ray casts against 100 colliders (boxes, spheres and meshes mixed,
// as a level has), plus sphere casts for comparison. Reports allocations per batch (expected 0).
#include "engine/core/Mesh.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "tests/common/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// Lays out a fixed level and a fixed list of casts, then times running the whole list, as rays in
// one benchmark and as spheres in the other. Each benchmark builds its own runtime and level but
// gets identical input, because the layout is computed from the index and the rays from a constant
// seed, so their times per cast can be compared. One iteration is one batch.
constexpr int CASTS_PER_BATCH = 10000;

// A 10 x 10 grid of colliders on the x-z plane, a third each boxes, spheres and 8 x 8 quad meshes.
void BuildLevel(Engine::Runtime& runtime) {
  auto mesh = std::make_shared<Engine::Mesh>();
  const int n = 8;
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x) {
      float fx = static_cast<float>(x) / n - 0.5f, fz = static_cast<float>(z) / n - 0.5f;
      mesh->Vertices.push_back({fx, 0.1f * std::sin(fx * 6) * std::cos(fz * 6), fz});
      mesh->Uvs.push_back({static_cast<float>(x) / n, static_cast<float>(z) / n});
    }
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      // Each quad is split along the diagonal from i + w to i + 1, both halves wound the same way.
      // With 9 vertices per row, the first quad gives (0, 9, 1) and (1, 9, 10); the mesh has 81
      // vertices and 128 triangles.
      auto i = static_cast<std::uint32_t>(z * (n + 1) + x);
      auto w = static_cast<std::uint32_t>(n + 1);
      mesh->Triangles.insert(mesh->Triangles.end(), {i, i + w, i + 1, i + 1, i + w, i + w + 1});
    }
  for (int i = 0; i < 100; ++i) {
    auto& o = runtime.ActiveScene().CreateObject("Collider");
    // For i = 23 this gives position (6, 0, 4), a yaw of 391 % 90 = 31 degrees and, in the switch,
    // a mesh.
    o.GetTransform().SetPosition({static_cast<float>(i % 10) * 2.0f, 0, static_cast<float>(i / 10) * 2.0f});
    o.GetTransform().SetEulerAngles({0, static_cast<float>(i * 17 % 90), 0});
    switch (i % 3) {
      case 0:
        o.AddComponent<Engine::BoxCollider>().SetSize({1, 0.5f, 1});
        break;
      case 1:
        o.AddComponent<Engine::SphereCollider>().SetRadius(0.6f);
        break;
      default: {
        auto& m = o.AddComponent<Engine::MeshCollider>();
        (void)m.SetMesh(mesh);
        o.GetTransform().SetLocalScale({1.5f, 1, 1.5f});
        break;
      }
    }
  }
}

// Camera-like rays from above the level towards random points on it.
std::vector<Engine::Physics::RaycastDef> MakeRays() {
  std::mt19937 rng(42);
  // Colliders are centred from 0 to 18, so this range also aims some rays at or past the rim of
  // the level.
  std::uniform_real_distribution<float> across(-1, 20);
  std::vector<Engine::Physics::RaycastDef> rays;
  rays.reserve(CASTS_PER_BATCH);
  const Engine::Vec3 eye(9, 15, -8);
  for (int i = 0; i < CASTS_PER_BATCH; ++i) {
    Engine::Vec3 target(across(rng), 0, across(rng));
    // The direction is left unnormalised. The farthest possible target is about 33.6 units from
    // the eye, so 100 is enough to reach it.
    rays.push_back({.Origin = eye, .Direction = target - eye, .MaxDistance = 100});
  }
  return rays;
}

void BM_Raycast10kAgainst100Colliders(benchmark::State& state) {
  Engine::Runtime runtime;
  BuildLevel(runtime);
  const auto rays = MakeRays();
  int hits = 0;
  for (const auto& r : rays) hits += Engine::Physics::Raycast(r).has_value() ? 1 : 0;  // warm the world shapes
  const auto before = Bench::AllocationCount();
  for (auto _ : state) {
    for (const auto& r : rays) {
      auto hit = Engine::Physics::Raycast(r);
      benchmark::DoNotOptimize(hit);
    }
  }
  state.counters["allocs/batch"] =
      static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  // Counted in the untimed pass; each batch repeats the same rays, so the share holds for it too.
  state.counters["hit share"] = static_cast<double>(hits) / CASTS_PER_BATCH;
  // An inverted rate, so the stored value is seconds per cast: a batch of 2 ms gives 2e-7, which
  // is 200 ns.
  state.counters["ns/cast"] =
      benchmark::Counter(CASTS_PER_BATCH, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Raycast10kAgainst100Colliders)->Unit(benchmark::kMillisecond);

void BM_SphereCast10kAgainst100Colliders(benchmark::State& state) {
  Engine::Runtime runtime;
  BuildLevel(runtime);
  const auto rays = MakeRays();
  const auto before = Bench::AllocationCount();
  for (auto _ : state) {
    for (const auto& r : rays) {
      auto hit = Engine::Physics::SphereCast(
          {.Origin = r.Origin, .Radius = 0.3f, .Direction = r.Direction, .MaxDistance = r.MaxDistance});
      benchmark::DoNotOptimize(hit);
    }
  }
  state.counters["allocs/batch"] =
      static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  state.counters["ns/cast"] =
      benchmark::Counter(CASTS_PER_BATCH, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SphereCast10kAgainst100Colliders)->Unit(benchmark::kMillisecond);

}  // namespace
