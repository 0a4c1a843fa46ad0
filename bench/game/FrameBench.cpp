// Whole frames of the game against plain SDL programs doing the least that the same job needs.
//
// Static screen: the operation sandbox, untouched, in a window (SDL's offscreen video driver:
// a real window surface with no display), against an empty SDL window cleared and presented
// every frame. Both loops run unpaced and the ratio is of process CPU per frame: at the 60 Hz
// cap both would sleep the rest of the frame, so the CPU they use is what the ratio compares.
// "redrawn" counts the frames the renderer drew (an unchanged frame is neither drawn nor
// presented).
//
// Screenshot: one `--screenshot` frame (the build list's start scene loaded from the assets,
// one frame drawn off screen, a PNG written) against an empty SDL start that makes a software
// renderer, clears it and writes the same size of PNG.
#include "app/Registration.h"
#include "bench/Ratio.h"
#include "engine/core/Files.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/Host.h"
#include "engine/render/RenderSystem.h"
#include "game/boot/ProjectSetup.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

std::string TempFile(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

// The plain SDL program: a window, its renderer, clear and present.
struct EmptyWindow {
  SDL_Window* Window = nullptr;
  SDL_Renderer* Renderer = nullptr;
  EmptyWindow() {
    Window = SDL_CreateWindow("empty", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_RESIZABLE);
    Renderer = Window ? SDL_CreateRenderer(Window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (Window != nullptr && Renderer == nullptr) Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE);
  }
  ~EmptyWindow() {
    if (Renderer) SDL_DestroyRenderer(Renderer);
    if (Window) SDL_DestroyWindow(Window);
  }
  EmptyWindow(const EmptyWindow&) = delete;
  EmptyWindow& operator=(const EmptyWindow&) = delete;
  void Frame() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
    }
    SDL_SetRenderDrawColor(Renderer, 29, 79, 76, 255);
    SDL_RenderClear(Renderer);
    SDL_RenderPresent(Renderer);
  }
};

void BM_StaticSandboxAgainstEmptyWindow(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);  // a window without a display, asked for by name
  App::RegisterAllTypes();
  Engine::Platform::WindowOptions options;
  options.VSync = false;
  auto host = Engine::Platform::Host::CreateWindowed(options);
  if (!host) {
    state.SkipWithError("no offscreen video driver");
    return;
  }
  EmptyWindow empty;
  {
    Engine::Runtime runtime;
    runtime.AssetsRoot = SCRUBIN_SOURCE_DIR "/assets";
    runtime.DataDir = TempFile("scrubin-bench-data");
    host->Install(runtime);
    Engine::InstallSceneLoader(runtime);
    if (!runtime.LoadSceneNow("sandbox/Scalpel")) {
      state.SkipWithError("the sandbox did not load");
      return;
    }
    auto& render = runtime.Service<Engine::RenderSystem>();
    auto frame = [&] {
      host->PumpEvents(runtime);
      runtime.Step(1.0 / 60.0);
      host->Present(runtime);
    };
    for (int i = 0; i < 30; ++i) frame();  // loaded, laid out, drawn once
    const std::uint64_t drawnBefore = render.FramesDrawn();
    Bench::RunRatio<Bench::CpuClock>(state, [&] { empty.Frame(); }, frame);
    state.counters["redrawn"] = static_cast<double>(render.FramesDrawn() - drawnBefore);
    state.counters["frames"] = static_cast<double>(state.iterations());
  }
}
BENCHMARK(BM_StaticSandboxAgainstEmptyWindow)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);

// The empty SDL start: a software renderer off screen, one cleared frame, written as PNG.
void EmptySdlStart(const std::string& path) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  SDL_SetRenderDrawColor(renderer, 29, 79, 76, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch);
  IMG_SavePNG(out, path.c_str());
  SDL_FreeSurface(out);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

// What `scrubin --screenshot FILE --frames 1` does after parsing its command line.
bool ScreenshotStart(const std::string& path) {
  auto host = Engine::Platform::Host::CreateOffscreen(WIDTH, HEIGHT);
  bool ok = false;
  {
    Engine::Runtime runtime;
    runtime.AssetsRoot = SCRUBIN_SOURCE_DIR "/assets";
    runtime.DataDir = TempFile("scrubin-bench-data");
    host->Install(runtime);
    Engine::InstallSceneLoader(runtime);
    if (!CodeBase::Infrastructure::InstallProjectContext(runtime)) return false;
    if (!runtime.LoadBuildList(runtime.AssetsRoot + "/scenes/BuildList.json")) return false;
    if (!runtime.LoadSceneNow(runtime.BuildList.front())) return false;
    runtime.Step(runtime.HeadlessFrameTime);
    ok = host->SaveScreenshot(runtime, path);
  }
  return ok;
}

void BM_ScreenshotStartAgainstEmptySdlStart(benchmark::State& state) {
  App::RegisterAllTypes();
  const std::string shot = TempFile("scrubin-bench-shot.png");
  const std::string empty = TempFile("scrubin-bench-empty.png");
  bool ok = true;
  Bench::RunRatio(state, [&] { EmptySdlStart(empty); }, [&] { ok = ScreenshotStart(shot) && ok; });
  if (!ok) state.SkipWithError("a screenshot start failed");
}
BENCHMARK(BM_ScreenshotStartAgainstEmptySdlStart)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
