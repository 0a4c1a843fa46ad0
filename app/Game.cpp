#include "app/Game.h"

#include "app/Registration.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/InputRecording.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/Host.h"
#include "engine/platform/WebHost.h"
#include "game/autoplay/ScriptedPlayer.h"
#include "game/boot/ProjectSetup.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

namespace App {

namespace {

std::unique_ptr<Engine::Platform::Host> MakeHost(const Options& o, const std::string& assetsRoot) {
  if (o.Screenshot) return Engine::Platform::Host::CreateOffscreen(o.WindowWidth, o.WindowHeight);
  if (!o.Headless) {
    Engine::Platform::WindowOptions window;
    window.Width = o.WindowWidth;
    window.Height = o.WindowHeight;
    window.IconPath = assetsRoot + "/art/icon/scrubin.svg";
    if (auto host = Engine::Platform::Host::CreateWindowed(window)) return host;
    // CreateWindowed has said in one line why; go on without a window.
  }
  return Engine::Platform::Host::CreateHeadless(o.WindowWidth, o.WindowHeight);
}

// Puts the log's shown level back when a run ends (tests run several in one process).
class ShownLevelScope {
 public:
  explicit ShownLevelScope(Engine::LogLevel level) : _previous(Engine::Log::ShownLevel()) {
    Engine::Log::SetShownLevel(level);
  }
  ~ShownLevelScope() { Engine::Log::SetShownLevel(_previous); }
  ShownLevelScope(const ShownLevelScope&) = delete;
  ShownLevelScope& operator=(const ShownLevelScope&) = delete;

 private:
  Engine::LogLevel _previous;
};

std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

std::string AssetsRoot() {
  if (const char* env = std::getenv("SCRUBIN_ASSETS"); env != nullptr && env[0] != '\0') return env;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    const fs::path installed = exe.parent_path().parent_path() / "share" / "scrubin" / "assets";
    if (fs::is_regular_file(installed / "scenes" / "BuildList.json", error)) return installed.string();
  }
#endif
  return SCRUBIN_SOURCE_DIR "/assets";
}

std::vector<std::string> AvailableScenes(const std::string& assetsRoot) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  const fs::path root = fs::path(assetsRoot) / "scenes";
  std::error_code error;
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error) || it->path().extension() != ".json") continue;
    std::string name = it->path().lexically_relative(root).replace_extension().generic_string();
    if (name != "BuildList") names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

int Run(const Options& requested) {
  RegisterAllTypes();
  Options options = requested;
  // A replay's run is the recorded one: its seed, start scene and size come from the file.
  Engine::InputRecording replay;
  if (options.Replay) {
    std::string error;
    if (!Engine::InputRecording::Load(*options.Replay, replay, error)) {
      Engine::Log::Error("--replay: {}", error);
      return EXIT_BAD_ARGUMENTS;
    }
    options.Seed = replay.Seed;
    if (!replay.Scene.empty()) options.Scene = replay.Scene;
    options.WindowWidth = replay.Width;
    options.WindowHeight = replay.Height;
    const int recorded = static_cast<int>(replay.Frames);
    options.Frames = options.Frames ? std::min(*options.Frames, recorded) : recorded;
  }
  const bool deterministic = options.Record || options.Replay;
  const std::string assetsRoot = AssetsRoot();
  std::unique_ptr<Engine::Platform::Host> host = MakeHost(options, assetsRoot);
  const bool windowed = host->GetKind() == Engine::Platform::Host::Kind::Windowed;
  // Asked for a window (nothing else) and found no display: show what the game does instead of
  // idling without a picture.
  const bool demo = !windowed && !options.Headless && !options.Screenshot && !options.Autoplay && !options.Frames;
  if (demo) {
    options.Autoplay = true;
    options.Levels = DEMO_LEVELS;
  }
  // A browser's console filters by level itself, so the page shows every line there.
  const bool quiet = windowed && !options.Verbose && !Engine::Platform::WebHost::IsBrowser();
  ShownLevelScope shown(quiet ? Engine::LogLevel::Warning : Engine::LogLevel::Info);
  if (demo) Engine::Log::Info("Headless demo: the scripted player plays {} levels", DEMO_LEVELS);

  int status = 0;
  {
    auto runtime = std::make_unique<Engine::Runtime>();
    runtime->AssetsRoot = assetsRoot;
    runtime->DataDir = options.DataDir ? *options.DataDir : Engine::Files::DefaultDataDir();
    if (options.Seed) runtime->GetRandom().Seed(*options.Seed);
    host->Install(*runtime);
    // Saves of this run reach browser storage (the data folder mounted before the run).
    Engine::Platform::WebHost::WatchDataWrites(*runtime);
    if (windowed) {
      Engine::Platform::QuietSystemAudioMessages();
      // Without a sound device the mixer has logged one warning; the game plays silently.
      (void)runtime->Service<Engine::Audio>().UseMixerBackend();
    }
    Engine::InstallSceneLoader(*runtime);
    if (!CodeBase::Infrastructure::InstallProjectContext(*runtime)) return EXIT_BAD_ARGUMENTS;

    const std::string buildList = runtime->AssetsRoot + "/scenes/BuildList.json";
    if (!runtime->LoadBuildList(buildList) && !options.Scene) return EXIT_BAD_ARGUMENTS;
    std::string start = options.Scene ? *options.Scene : (runtime->BuildList.empty() ? "" : runtime->BuildList[0]);
    if (start.empty()) {
      Engine::Log::Error("No start scene: the build list is empty and no --scene was given");
      return EXIT_BAD_ARGUMENTS;
    }
    if (options.Scene) {
      const std::vector<std::string> scenes = AvailableScenes(runtime->AssetsRoot);
      if (std::find(scenes.begin(), scenes.end(), start) == scenes.end()) {
        Engine::Log::Error("--scene: there is no scene '{}'; the scenes are: {}", start, JoinNames(scenes));
        return EXIT_BAD_ARGUMENTS;
      }
    }
    if (!runtime->LoadSceneNow(start)) return EXIT_BAD_ARGUMENTS;
    auto& pointers = runtime->Service<Engine::PointerInput>();
    Engine::InputRecording recording;
    std::unique_ptr<Engine::InputRecorder> recorder;
    if (options.Record) {
      recording.Seed = options.Seed;
      recording.Scene = options.Scene ? *options.Scene : std::string();
      recording.Width =
          std::clamp(runtime->Screen.Width, Engine::InputRecording::MIN_SIDE, Engine::InputRecording::MAX_SIDE);
      recording.Height =
          std::clamp(runtime->Screen.Height, Engine::InputRecording::MIN_SIDE, Engine::InputRecording::MAX_SIDE);
      recorder = std::make_unique<Engine::InputRecorder>(pointers, recording);
    }
    std::optional<Engine::InputPlayback> playback;
    if (options.Replay) {
      playback.emplace(replay);
      host->SetForwardsPointerEvents(false);
      Engine::Log::Info("Replay: {} events over {} frames from '{}'", replay.Events.size(), replay.Frames,
                        *options.Replay);
    }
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
    // A window keeps real time by its clock; a headless run with no end keeps it by sleeping.
    const bool realTimeHeadless = !windowed && !options.Frames && !options.Autoplay && !options.Screenshot;
    // The window host paces itself; a real-time headless run sleeps to the fixed frame time.
    Engine::Platform::FramePacer headlessPacer;
    const auto headlessPeriod = std::chrono::duration_cast<Engine::Platform::FramePacer::Clock::duration>(
        std::chrono::duration<double>(runtime->HeadlessFrameTime));
    auto last = std::chrono::steady_clock::now();
    int drawn = 0;
    for (int frame = 0; frames < 0 || frame < frames; ++frame) {
      if (!host->PumpEvents(*runtime)) break;
      if (deterministic && host->Paused()) {
        // A recorded run's frames are all played ones: nothing advances until the focus returns.
        --frame;
        host->WaitForNextFrame();
        continue;
      }
      if (playback) playback->InjectDue(pointers);
      const auto now = std::chrono::steady_clock::now();
      runtime->Step(windowed && !deterministic ? std::chrono::duration<double>(now - last).count()
                                               : runtime->HeadlessFrameTime);
      last = now;
      ++drawn;
      const bool finished =
          runtime->QuitRequested() || (autoplay != nullptr && (autoplay->AllDone() || autoplay->OutOfFrames()));
      // The screenshot is the last frame drawn, however the run ended; Present comes after it.
      if (options.Screenshot && (finished || frame + 1 == frames)) break;
      host->Present(*runtime);
      if (finished) break;
      if (realTimeHeadless) {
        const auto wait = headlessPacer.WaitBeforeNextFrame(Engine::Platform::FramePacer::Clock::now(), headlessPeriod);
        if (wait > wait.zero()) std::this_thread::sleep_for(wait);
      } else {
        host->WaitForNextFrame();
      }
    }
    if (autoplay != nullptr && autoplay->OutOfFrames()) status = EXIT_AUTOPLAY_UNFINISHED;
    if (recorder) {
      recorder.reset();
      // Input queued during the last frame was never applied: it is no part of the run.
      recording.Frames = static_cast<std::uint64_t>(drawn);
      while (!recording.Events.empty() && recording.Events.back().Frame >= recording.Frames)
        recording.Events.pop_back();
      std::string error;
      if (!recording.Save(*options.Record, error)) {
        Engine::Log::Error("--record: {}", error);
        status = EXIT_RECORDING_FAILED;
      } else {
        Engine::Log::Info("Recorded {} events over {} frames to '{}'", recording.Events.size(), recording.Frames,
                          *options.Record);
      }
    }
    if (options.Screenshot) {
      if (drawn == 0) {
        Engine::Log::Error("--screenshot: no frame was drawn, so '{}' was not written", *options.Screenshot);
        status = EXIT_SCREENSHOT_FAILED;
      } else if (!host->SaveScreenshot(*runtime, *options.Screenshot)) {
        status = EXIT_SCREENSHOT_FAILED;
      }
    }
  }  // the runtime goes before the host whose renderer it draws with
  return status;
}

}  // namespace App
