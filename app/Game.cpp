#include "app/Game.h"

#include "app/Registration.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/Host.h"
#include "engine/platform/WebHost.h"
#include "game/autoplay/ScriptedPlayer.h"
#include "game/boot/ProjectSetup.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace App {

namespace {

std::string AssetsRoot() {
  if (const char* env = std::getenv("SCRUBIN_ASSETS"); env != nullptr && env[0] != '\0') return env;
  return SCRUBIN_SOURCE_DIR "/assets";
}

std::unique_ptr<Engine::Platform::Host> MakeHost(const Options& o) {
  if (o.Screenshot) return Engine::Platform::Host::CreateOffscreen(o.WindowWidth, o.WindowHeight);
  if (!o.Headless) {
    Engine::Platform::WindowOptions window;
    window.Width = o.WindowWidth;
    window.Height = o.WindowHeight;
    if (auto host = Engine::Platform::Host::CreateWindowed(window)) return host;
    // CreateWindowed has said in one line why; go on without a window.
  }
  return Engine::Platform::Host::CreateHeadless(o.WindowWidth, o.WindowHeight);
}

}  // namespace

int Run(const Options& options) {
  RegisterAllTypes();
  std::unique_ptr<Engine::Platform::Host> host = MakeHost(options);
  int status = 0;
  {
    auto runtime = std::make_unique<Engine::Runtime>();
    runtime->AssetsRoot = AssetsRoot();
    runtime->DataDir = options.DataDir ? *options.DataDir : Engine::Files::DefaultDataDir();
    if (options.Seed) runtime->GetRandom().Seed(*options.Seed);
    host->Install(*runtime);
    const bool windowed = host->GetKind() == Engine::Platform::Host::Kind::Windowed;
    if (windowed) runtime->Service<Engine::Audio>().UseMixerBackend();
    Engine::InstallSceneLoader(*runtime);
    if (!CodeBase::Infrastructure::InstallProjectContext(*runtime)) return 2;

    const std::string buildList = runtime->AssetsRoot + "/scenes/BuildList.json";
    if (!runtime->LoadBuildList(buildList) && !options.Scene) return 2;
    std::string start = options.Scene ? *options.Scene : (runtime->BuildList.empty() ? "" : runtime->BuildList[0]);
    if (start.empty()) {
      Engine::Log::Error("No start scene: the build list is empty and no --scene was given");
      return 2;
    }
    if (!runtime->LoadSceneNow(start)) return 2;
    Autoplay::ScriptedPlayer* autoplay = options.Autoplay ? &runtime->Service<Autoplay::ScriptedPlayer>() : nullptr;
    if (autoplay != nullptr && options.Levels) {
      autoplay->LevelTarget = *options.Levels;
      // About a minute and a half of play per level before the player gives up.
      autoplay->FrameBudget = std::max<std::int64_t>(autoplay->FrameBudget, std::int64_t{*options.Levels} * 6000);
    }

#ifdef __EMSCRIPTEN__
    // In a browser the page's per-frame callback drives the frames and outlives this call, so the
    // loop owns the host and the runtime (the runtime still goes first).
    struct WebSession {
      std::unique_ptr<Engine::Platform::Host> Host;
      std::unique_ptr<Engine::Runtime> Runtime;
      std::chrono::steady_clock::time_point Last = std::chrono::steady_clock::now();
      ~WebSession() { Runtime.reset(); }
    };
    auto session = std::make_shared<WebSession>();
    session->Host = std::move(host);
    session->Runtime = std::move(runtime);
    Engine::Platform::WebHost::RunFrameLoop([session]() {
      if (!session->Host->PumpEvents(*session->Runtime)) return false;
      const auto now = std::chrono::steady_clock::now();
      session->Runtime->Step(std::chrono::duration<double>(now - session->Last).count());
      session->Last = now;
      session->Host->Present(*session->Runtime);
      return !session->Runtime->QuitRequested();
    });
    return 0;
#endif
    const int frames = options.Frames ? *options.Frames : (options.Screenshot ? 3 : -1);
    auto last = std::chrono::steady_clock::now();
    for (int frame = 0; frames < 0 || frame < frames; ++frame) {
      if (!host->PumpEvents(*runtime)) break;
      const auto now = std::chrono::steady_clock::now();
      if (windowed) {
        runtime->Step(std::chrono::duration<double>(now - last).count());
      } else {
        runtime->Step(runtime->HeadlessFrameTime);
      }
      last = now;
      if (options.Screenshot && frame + 1 == frames) {
        if (!host->SaveScreenshot(*runtime, *options.Screenshot)) status = 1;
      }
      host->Present(*runtime);
      if (runtime->QuitRequested()) break;
      if (autoplay != nullptr && (autoplay->AllDone() || autoplay->OutOfFrames())) {
        status = autoplay->AllDone() ? 0 : 1;
        break;
      }
      host->WaitForNextFrame();
    }
    if (options.Screenshot && frames == 0) {
      Engine::Log::Error("--screenshot needs at least one frame");
      status = 2;
    }
  }  // the runtime goes before the host whose renderer it draws with
  return status;
}

}  // namespace App
