// Kernel dispatches over a 1024 × 1024 RGBA8 texture against what the same work costs written
// plainly: Fill against a 32-bit std::fill of the same texels, CountAbove against a plain loop
// that counts and sums the same red values, and each kernel on 4 threads against 1. The ratio is
// the cost of the compute layer (group scheduling, range checks, dirty tracking, the workers'
// hand-off) over the memory traffic itself.

#include "bench/Ratio.h"
#include "engine/compute/Compute.h"
#include "engine/core/Runtime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace Engine::Compute;

constexpr int SIZE = 1024;

// The same runtime's work on a device of one thread and on one of four.
struct OneAndFourThreads {
  ComputeDevice One;
  ComputeDevice Four;
  explicit OneAndFourThreads(Engine::Runtime& runtime) : One(runtime), Four(runtime) {
    One.SetThreadCount(1);
    Four.SetThreadCount(4);
  }
};

void EnsureKernels() {
  if (!KernelRegistry::Global().Find(SAMPLE_KERNEL_SET)) (void)RegisterSampleKernels(KernelRegistry::Global());
}

struct FillSetup {
  ComputeShader Shader{SAMPLE_KERNEL_SET};
  int Kernel = Shader.FindKernel("Fill");
  std::shared_ptr<ComputeTexture> Texture = std::make_shared<ComputeTexture>(SIZE, SIZE);
  float Shade = 0;
  FillSetup() { Shader.SetTexture(Kernel, "Result", Texture); }
  void Run(ComputeDevice& device) {
    Shade = Shade > 0.9f ? 0.0f : Shade + 0.1f;
    Shader.SetVector("Color", Engine::Vec4(Shade, 0.5f, 0.25f, 1));
    Shader.Dispatch(&device, Kernel, SIZE / 8, SIZE / 8, 1);
    (void)Texture->TakeDirtyRect();
    benchmark::DoNotOptimize(Texture->Pixels().data());
    benchmark::ClobberMemory();
  }
};

struct CountSetup {
  ComputeShader Shader{SAMPLE_KERNEL_SET};
  int Kernel = Shader.FindKernel("CountAbove");
  std::shared_ptr<ComputeTexture> Texture = std::make_shared<ComputeTexture>(SIZE, SIZE);
  ComputeBuffer Counter{2};
  CountSetup() {
    // A gradient, so the threshold splits the texture and the branch is not a constant.
    for (int y = 0; y < SIZE; ++y)
      for (int x = 0; x < SIZE; ++x) Texture->SetPixel(x, y, {static_cast<std::uint8_t>((x + y) & 255), 0, 0, 255});
    Shader.SetTexture(Kernel, "Source", Texture);
    Shader.SetBuffer(Kernel, "Count", Counter);
    Shader.SetInt("Threshold", 100);
  }
  void Run(ComputeDevice& device) {
    const std::int32_t zero[2] = {0, 0};
    Counter.SetData(zero);
    Shader.Dispatch(&device, Kernel, SIZE / 8, SIZE / 8, 1);
    std::int32_t out[2];
    Counter.GetData(out);
    benchmark::DoNotOptimize(out);
  }
};

void BM_FillDispatchAgainstStdFill(benchmark::State& state) {
  EnsureKernels();
  Engine::Runtime runtime;
  ComputeDevice& device = runtime.Service<ComputeDevice>();
  device.SetThreadCount(1);
  FillSetup fill;
  std::vector<std::uint32_t> texels(static_cast<std::size_t>(SIZE) * SIZE);
  std::uint32_t shade = 0;
  Bench::RunRatio(
      state,
      [&] {
        shade += 0x19;
        std::fill(texels.begin(), texels.end(), 0xff408000u | (shade & 0xff));
        benchmark::DoNotOptimize(texels.data());
        benchmark::ClobberMemory();
      },
      [&] { fill.Run(device); });
}
BENCHMARK(BM_FillDispatchAgainstStdFill)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CountAboveDispatchAgainstPlainLoop(benchmark::State& state) {
  EnsureKernels();
  Engine::Runtime runtime;
  ComputeDevice& device = runtime.Service<ComputeDevice>();
  device.SetThreadCount(1);
  CountSetup count;
  const std::span<const Rgba8> pixels = count.Texture->Pixels();
  Bench::RunRatio(
      state,
      [&] {
        std::int32_t above = 0, sum = 0;
        for (const Rgba8& p : pixels) {
          const int red = p.R;
          if (red > 100) {
            ++above;
            sum += red;
          }
        }
        benchmark::DoNotOptimize(above);
        benchmark::DoNotOptimize(sum);
      },
      [&] { count.Run(device); });
}
BENCHMARK(BM_CountAboveDispatchAgainstPlainLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Ratio below 1 is a speed-up: 0.4 is 2.5 times faster on 4 threads than on 1.
void BM_FillOn4ThreadsAgainst1(benchmark::State& state) {
  EnsureKernels();
  Engine::Runtime runtime;
  OneAndFourThreads devices(runtime);
  ComputeDevice& one = devices.One;
  ComputeDevice& four = devices.Four;
  FillSetup fill;
  Bench::RunRatio(
      state, [&] { fill.Run(one); }, [&] { fill.Run(four); });
}
BENCHMARK(BM_FillOn4ThreadsAgainst1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CountAboveOn4ThreadsAgainst1(benchmark::State& state) {
  EnsureKernels();
  Engine::Runtime runtime;
  OneAndFourThreads devices(runtime);
  ComputeDevice& one = devices.One;
  ComputeDevice& four = devices.Four;
  CountSetup count;
  Bench::RunRatio(
      state, [&] { count.Run(one); }, [&] { count.Run(four); });
}
BENCHMARK(BM_CountAboveOn4ThreadsAgainst1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The device's own scaling, apart from memory traffic: jobs of pure arithmetic from about 15 µs
// (4 indices) to about 15 ms (4,096 indices) on one thread, on 4 threads against 1 (ratio below
// 1 is a speed-up). Small jobs must not lose (they stay on the calling thread), jobs of a
// millisecond and more should gain about 2.5 times or more on 4 idle cores.
//
// A shared machine is seldom idle, so each iteration also runs the same job split in four by
// plain threads (started for it, no engine in between): what four threads can gain on the
// machine as it is at that moment. Counters: one_thread_ms (the job's length on one thread),
// speedup (1 thread / 4), plain_speedup (the same for the plain threads) and efficiency
// (speedup / plain_speedup: the share of the machine's gain the device keeps). With
// one_thread_ms >= 1, the goal holds where speedup >= 2.5, and on a busy machine efficiency
// says what it would be on idle cores (efficiency × the idle machine's plain_speedup).
void BM_ArithmeticJobOn4ThreadsAgainst1(benchmark::State& state) {
  Engine::Runtime runtime;
  OneAndFourThreads devices(runtime);
  ComputeDevice& one = devices.One;
  ComputeDevice& four = devices.Four;
  std::vector<std::uint32_t> results(static_cast<std::size_t>(state.range(0)));
  auto index = [&](int i) {
    std::uint32_t h = static_cast<std::uint32_t>(i);
    for (int k = 0; k < 2000; ++k) h = h * 1664525u + 1013904223u + (h >> 13);
    // One index at a time, as a kernel's thread: never vectorised across indices.
    benchmark::DoNotOptimize(h);
    results[static_cast<std::size_t>(i)] = h;
  };
  auto job = [&](Engine::Compute::ComputeDevice& device) {
    device.ParallelFor(static_cast<int>(results.size()), [&](int, int i) { index(i); });
    benchmark::DoNotOptimize(results.data());
  };
  const int count = static_cast<int>(results.size());
  auto plain = [&] {
    auto quarter = [&](int q) {
      for (int i = count * q / 4; i < count * (q + 1) / 4; ++i) index(i);
    };
    std::thread t1(quarter, 1), t2(quarter, 2), t3(quarter, 3);
    quarter(0);
    t1.join(), t2.join(), t3.join();
    benchmark::DoNotOptimize(results.data());
  };
  double oneTotal = 0, fourTotal = 0, plainTotal = 0;
  int shared = 0;
  for (auto _ : state) {
    const double t0 = Bench::WallClock::Now();
    job(one);
    const double t1 = Bench::WallClock::Now();
    job(four);
    const double t2 = Bench::WallClock::Now();
    plain();
    const double t3 = Bench::WallClock::Now();
    oneTotal += t1 - t0, fourTotal += t2 - t1, plainTotal += t3 - t2;
    shared += four.LastJobWasShared() ? 1 : 0;
    state.SetIterationTime(t2 - t1);
  }
  const double n = static_cast<double>(state.iterations());
  if (n <= 0) return;
  state.counters["one_thread_ms"] = oneTotal / n * 1e3;
  state.counters["ratio"] = oneTotal > 0 ? fourTotal / oneTotal : 0;
  state.counters["speedup"] = fourTotal > 0 ? oneTotal / fourTotal : 0;
  state.counters["plain_speedup"] = plainTotal > 0 ? oneTotal / plainTotal : 0;
  state.counters["efficiency"] = fourTotal > 0 && plainTotal > 0 ? plainTotal / fourTotal : 0;
  state.counters["shared"] = static_cast<double>(shared) / n;
}
BENCHMARK(BM_ArithmeticJobOn4ThreadsAgainst1)
    ->ArgName("indices")
    ->RangeMultiplier(4)
    ->Range(4, 4096)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The same for the Fill kernel over square textures of 128 to 2048 texels a side: memory-bound
// passes of a few microseconds up to about a millisecond.
void BM_FillSizeOn4ThreadsAgainst1(benchmark::State& state) {
  EnsureKernels();
  Engine::Runtime runtime;
  OneAndFourThreads devices(runtime);
  ComputeDevice& one = devices.One;
  ComputeDevice& four = devices.Four;
  const int side = static_cast<int>(state.range(0));
  ComputeShader shader{SAMPLE_KERNEL_SET};
  const int kernel = shader.FindKernel("Fill");
  auto texture = std::make_shared<ComputeTexture>(side, side);
  shader.SetTexture(kernel, "Result", texture);
  float shade = 0;
  auto run = [&](ComputeDevice& device) {
    shade = shade > 0.9f ? 0.0f : shade + 0.1f;
    shader.SetVector("Color", Engine::Vec4(shade, 0.5f, 0.25f, 1));
    shader.Dispatch(&device, kernel, side / 8, side / 8, 1);
    (void)texture->TakeDirtyRect();
    benchmark::DoNotOptimize(texture->Pixels().data());
    benchmark::ClobberMemory();
  };
  Bench::RunRatio(
      state, [&] { run(one); }, [&] { run(four); });
}
BENCHMARK(BM_FillSizeOn4ThreadsAgainst1)
    ->ArgName("side")
    ->RangeMultiplier(2)
    ->Range(128, 2048)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
