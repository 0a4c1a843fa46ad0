// A kernel dispatch over a 1024 × 1024 RGBA8 texture against a plain memory pass over the same
// bytes: the ratio of the two is the cost of the compute layer (group scheduling, range checks,
// dirty tracking) over the memory traffic itself.

#include "engine/compute/Compute.h"
#include "engine/core/Runtime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace Engine::Compute;

constexpr int SIZE = 1024;

void EnsureKernels() {
  if (!KernelRegistry::Global().Find(SAMPLE_KERNEL_SET)) (void)RegisterSampleKernels(KernelRegistry::Global());
}

void BM_FillDispatch1024(benchmark::State& state) {
  EnsureKernels();
  Engine::Runtime runtime;
  ComputeDevice& device = runtime.Service<ComputeDevice>();
  device.SetThreadCount(static_cast<int>(state.range(0)));
  ComputeShader shader(SAMPLE_KERNEL_SET);
  int fill = shader.FindKernel("Fill");
  auto texture = std::make_shared<ComputeTexture>(SIZE, SIZE);
  shader.SetTexture(fill, "Result", texture);
  float shade = 0;
  for (auto _ : state) {
    shade = shade > 0.9f ? 0.0f : shade + 0.1f;
    shader.SetVector("Color", Engine::Vec4(shade, 0.5f, 0.25f, 1));
    shader.Dispatch(&device, fill, SIZE / 8, SIZE / 8, 1);
    benchmark::DoNotOptimize(texture->Pixels().data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * SIZE * SIZE * 4);
}
BENCHMARK(BM_FillDispatch1024)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_MemoryPass1024(benchmark::State& state) {
  std::vector<Rgba8> pixels(static_cast<std::size_t>(SIZE) * SIZE);
  std::uint8_t shade = 0;
  for (auto _ : state) {
    shade = static_cast<std::uint8_t>(shade + 25);
    std::fill(pixels.begin(), pixels.end(), Rgba8{shade, 128, 64, 255});
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * SIZE * SIZE * 4);
}
BENCHMARK(BM_MemoryPass1024)->Unit(benchmark::kMicrosecond);

void BM_CountAboveDispatch1024(benchmark::State& state) {
  EnsureKernels();
  Engine::Runtime runtime;
  ComputeDevice& device = runtime.Service<ComputeDevice>();
  device.SetThreadCount(static_cast<int>(state.range(0)));
  ComputeShader shader(SAMPLE_KERNEL_SET);
  int count = shader.FindKernel("CountAbove");
  auto texture = std::make_shared<ComputeTexture>(SIZE, SIZE);
  texture->Fill({200, 0, 0, 255});
  ComputeBuffer counter(2);
  shader.SetTexture(count, "Source", texture);
  shader.SetBuffer(count, "Count", counter);
  shader.SetInt("Threshold", 100);
  for (auto _ : state) {
    shader.Dispatch(&device, count, SIZE / 8, SIZE / 8, 1);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * SIZE * SIZE * 4);
}
BENCHMARK(BM_CountAboveDispatch1024)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
