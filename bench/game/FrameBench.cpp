// Whole frames of the game against plain SDL programs doing the least that the same job needs.
//
// Static screen: the operation sandbox, untouched, in a window (SDL's offscreen video driver:
// a real window surface with no display; both on SDL's software renderer), against an empty SDL
// window cleared and presented every frame. Both loops run unpaced and the ratio is of process CPU per frame: at the 60
// Hz cap both would sleep the rest of the frame, so the CPU they use is what the ratio compares. "redrawn" counts the
// frames the renderer drew (an unchanged frame is neither drawn nor presented).
//
// Screenshot: the `scrubin --screenshot FILE --frames 1` process (start-up, the build list's
// start scene loaded, one frame drawn off screen, a PNG written) against a plain SDL program's
// start (bench/programs/EmptySdlStart.cpp); and the same with the default three frames, whose
// last is the hub with the first level on the table.
//
// Window start: `scrubin --frames 3` in a window (the boot scene, the game scene, then the hub's
// first full frame presented, and the process's end) against a plain SDL program that opens a
// window, presents one cleared frame and quits (bench/programs/EmptySdlWindow.cpp). On the
// display of DISPLAY when there is one (Xvfb will do), else on SDL's off-screen video driver.
#include "app/Registration.h"
#include "bench/Ratio.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/core/Files.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Host.h"
#include "engine/render/RenderSystem.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

std::string TempFile(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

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

// Arg 0: the sandbox as it is (its guide line's dashes scroll every frame, so every frame is a
// new picture and is drawn). Arg 1: the same with game time stopped (time scale 0): nothing
// moves, so nothing is drawn after the first frames.
void BM_StaticSandboxAgainstEmptyWindow(benchmark::State& state) {
  const bool paused = state.range(0) != 0;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);  // a window without a display, asked for by name
  // Both windows on SDL's software renderer: the offscreen driver would otherwise give them a
  // GL renderer on a CPU rasteriser whose own threads blur what each loop costs.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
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
    if (paused) runtime.GetClock().TimeScale = 0;
    auto& render = runtime.Service<Engine::RenderSystem>();
    auto frame = [&] {
      host->PumpEvents(runtime);
      runtime.Step(1.0 / 60.0);
      host->Present(runtime);
    };
    for (int i = 0; i < 30; ++i) frame();  // loaded, laid out, drawn once
    const std::uint64_t drawnBefore = render.FramesDrawn();
    Bench::RunRatio<Bench::CpuClock>(
        state, [&] { empty.Frame(); }, frame);
    state.counters["redrawn"] = static_cast<double>(render.FramesDrawn() - drawnBefore);
    state.counters["frames"] = static_cast<double>(state.iterations());
  }
}
BENCHMARK(BM_StaticSandboxAgainstEmptyWindow)
    ->ArgName("paused")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600);

// The environment of a program run: this process's, with SDL_VIDEODRIVER as `driver` (removed
// when empty).
std::vector<std::string> EnvironmentWith(const std::string& driver) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string_view(*e).rfind("SDL_VIDEODRIVER=", 0) != 0) env.emplace_back(*e);
  if (!driver.empty()) env.push_back("SDL_VIDEODRIVER=" + driver);
  return env;
}

// Runs a program to its end; its wall time in seconds, or a negative value when it failed.
double RunProgram(const std::vector<std::string>& args, double& cpuSeconds, const std::string& driver = "offscreen") {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const std::vector<std::string> env = EnvironmentWith(driver);
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  rusage before{}, after{};
  getrusage(RUSAGE_CHILDREN, &before);
  const double start = Bench::WallClock::Now();
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double wall = Bench::WallClock::Now() - start;
  getrusage(RUSAGE_CHILDREN, &after);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  cpuSeconds = seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_stime);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? wall : -1;
}

// Two whole processes, as a person runs them, alternately. Wall time is the benchmark's time
// and "ratio"; "cpu_ratio" compares the processes' CPU time.
void RunProgramsAgainstEachOther(benchmark::State& state, const std::vector<std::string>& baseline,
                                 const std::vector<std::string>& subject, const std::string& driver) {
  double baselineCpu = 0, subjectCpu = 0;
  bool ok = true;
  Bench::RunRatio(
      state,
      [&] {
        double cpu = 0;
        ok = RunProgram(baseline, cpu, driver) >= 0 && ok;
        baselineCpu += cpu;
      },
      [&] {
        double cpu = 0;
        ok = RunProgram(subject, cpu, driver) >= 0 && ok;
        subjectCpu += cpu;
      });
  if (!ok) state.SkipWithError("a program failed");
  state.counters["cpu_ratio"] = baselineCpu > 0 ? subjectCpu / baselineCpu : 0;
}

// `scrubin --screenshot FILE --frames 1` (arg hub:0) or with its default frames, the hub's
// picture (hub:1), against the empty SDL start.
void BM_ScreenshotStartAgainstEmptySdlStart(benchmark::State& state) {
  const std::string shot = TempFile("scrubin-bench-shot.png");
  const std::string data = TempFile("scrubin-bench-data");
  std::vector<std::string> subject = {SCRUBIN_EXECUTABLE, "--screenshot", shot, "--data-dir", data};
  if (state.range(0) == 0) subject.insert(subject.end(), {"--frames", "1"});
  RunProgramsAgainstEachOther(state, {EMPTY_SDL_START}, subject, "offscreen");
}
BENCHMARK(BM_ScreenshotStartAgainstEmptySdlStart)
    ->ArgName("hub")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A window's start to the hub's first full frame against the empty window's first present.
void BM_WindowStartAgainstEmptySdlWindow(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  const std::string driver = display != nullptr && display[0] != '\0' ? "" : "offscreen";
  const std::string data = TempFile("scrubin-bench-window-data");
  RunProgramsAgainstEachOther(state, {EMPTY_SDL_WINDOW}, {SCRUBIN_EXECUTABLE, "--frames", "3", "--data-dir", data},
                              driver);
  state.SetLabel(driver.empty() ? std::string("display ") + display : "off-screen video driver");
}
BENCHMARK(BM_WindowStartAgainstEmptySdlWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
