// The gauze mask: one logic frame's work (a Paint dispatch of the default 128-texel brush plus a
// GetProgress count) on a 512 × 512 mask, against a plain pass over the same texels that reads
// each one (counting the clear ones); the goal is a ratio of at most 2. And the main thread's share
// of an asynchronous read-back of the count (the request, and taking the data once it is done,
// the copy itself being made off the main thread), against a 16.7 ms frame; the goal is under 1 %.

#include "bench/Ratio.h"
#include "engine/compute/Compute.h"
#include "engine/core/Runtime.h"
#include "game/operations/gauze/GauzeKernels.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace Engine::Compute;

constexpr int SIZE = 512;
constexpr double FRAME_SECONDS = 1.0 / 60.0;

struct GauzeSetup {
  ComputeShader Shader{GAUZE_KERNEL_SET};
  int Init = Shader.FindKernel("InitTexture");
  int Paint = Shader.FindKernel("Paint");
  int Count = Shader.FindKernel("GetProgress");
  std::shared_ptr<ComputeTexture> Mask = std::make_shared<ComputeTexture>(SIZE, SIZE);
  std::shared_ptr<ComputeTexture> Source = std::make_shared<ComputeTexture>(SIZE, SIZE);
  ComputeBuffer Counter{1};
  int Step = 0;
  GauzeSetup() {
    Source->Fill({179, 32, 42, 255});
    for (int kernel : {Init, Paint, Count}) Shader.SetTexture(kernel, "MainTexture", Mask);
    Shader.SetTexture(Init, "SourceTexture", Source);
    Shader.SetTexture(Paint, "SourceTexture", Source);
    Shader.SetBuffer(Count, "FillingPixelsCount", Counter);
    Shader.SetFloat("SuctionSpeed", 0.3f);
    Shader.SetInt("PaintRadius", 128);
    Shader.SetInt("Init", 0);
    Shader.Dispatch(Init, SIZE / 8, SIZE / 8, 1);
  }
  void Frame(ComputeDevice& device) {
    // The brush wanders; its cost does not depend on how much blood is left (the loop is
    // branch-free), so the mask is not refilled.
    ++Step;
    Shader.SetVector("PixelToPaint", Engine::Vec4(static_cast<float>((Step * 37) % SIZE),
                                                  static_cast<float>((Step * 53) % SIZE), 0, 0));
    Shader.Dispatch(&device, Paint, SIZE / 8, SIZE / 8, 1);
    const std::int32_t zero[1] = {0};
    Counter.SetData(zero);
    Shader.Dispatch(&device, Count, SIZE / 8, SIZE / 8, 1);
    (void)Mask->TakeDirtyRect();
    std::int32_t out[1];
    Counter.GetData(out);
    benchmark::DoNotOptimize(out);
  }
};

void BM_GauzePaintAndCountAgainstPlainPass(benchmark::State& state) {
  (void)RegisterGauzeKernels(KernelRegistry::Global());
  Engine::Runtime runtime;
  ComputeDevice& device = runtime.Service<ComputeDevice>();
  device.SetThreadCount(1);
  GauzeSetup gauze;
  const std::span<const Rgba8> pixels = gauze.Mask->Pixels();
  Bench::RunRatio(
      state,
      [&] {
        std::int32_t clear = 0;
        for (const Rgba8& p : pixels) clear += p.A == 0 ? 1 : 0;
        benchmark::DoNotOptimize(clear);
      },
      [&] { gauze.Frame(device); });
}
BENCHMARK(BM_GauzePaintAndCountAgainstPlainPass)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The time is the main thread's part only; frame_share is that over a 16.7 ms frame.
void BM_GauzeReadbackMainThreadShare(benchmark::State& state) {
  Engine::Runtime runtime;
  ComputeDevice& device = runtime.Service<ComputeDevice>();
  ComputeBuffer counter(1);
  double mainThread = 0;
  for (auto _ : state) {
    const double t0 = Bench::WallClock::Now();
    std::shared_ptr<ReadbackRequest> request = device.RequestReadback(counter);
    const double t1 = Bench::WallClock::Now();
    // Later frames: the copy is made off the main thread, the poll marks the request done.
    device.FinishCopies();
    runtime.StepFrames(1);
    const double t2 = Bench::WallClock::Now();
    const bool done = request->Done();
    const std::span<const std::int32_t> data = request->GetData();
    std::int32_t value = data.empty() ? -1 : data[0];
    const double t3 = Bench::WallClock::Now();
    benchmark::DoNotOptimize(done);
    benchmark::DoNotOptimize(value);
    const double spent = (t1 - t0) + (t3 - t2);
    mainThread += spent;
    state.SetIterationTime(spent);
  }
  const auto n = static_cast<double>(state.iterations());
  if (n > 0) state.counters["frame_share"] = mainThread / n / FRAME_SECONDS;
}
BENCHMARK(BM_GauzeReadbackMainThreadShare)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
