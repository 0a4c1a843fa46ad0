#include "app/Game.h"

#include "app/GestureQuery.h"
#include "app/Registration.h"
#include "engine/audio/Audio.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputRecording.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/Host.h"
#include "engine/platform/WebHost.h"
#include "engine/sdk/Haptics.h"
#include "engine/sdk/WebVibration.h"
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

#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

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

// One run of the game: its host, its runtime and the input it records or replays. Whichever loop
// hosts the run (the desktop's, or the browser's frame callback) calls Frame once per frame, so
// both run the same frame.
class Session {
 public:
  enum class FrameResult : std::uint8_t {
    Ran,       // a frame was stepped and shown
    Held,      // nothing advanced: a deterministic run waits for the window's focus
    Finished,  // the run is over; call Finish
  };

  Session(const Options& options, std::unique_ptr<Engine::Platform::Host> host, Engine::InputRecording replay)
      : _options(options), _host(std::move(host)), _replay(std::move(replay)) {}
  ~Session() {
    // What records into or plays from the runtime's input goes first, then the runtime, then the
    // host whose renderer it draws with.
    _playback.reset();
    _recorder.reset();
    _runtime.reset();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Builds the runtime and loads the start scene. 0 when the run can go on, else the exit status
  // (the error logged).
  int Start(const std::string& assetsRoot);
  FrameResult Frame();
  // Paces the desktop loop between frames (a browser paces its own callback).
  void WaitForNextFrame();
  // Saves the recording and writes the screenshot the options ask for; the run's exit status.
  int Finish();

  // A run in a page plays on after the scripted player is done: the page stays for whoever
  // watches it, and its saves are still on their way to browser storage.
  bool EndsWithTheScriptedPlayer = true;

 private:
  void BuildRuntime(const std::string& assetsRoot);
  int LoadStartScene();
  void SetUpInput();
  void SetUpScriptedPlayer();
  int SaveRecording();
  int SaveScreenshot();

  Options _options;
  std::unique_ptr<Engine::Platform::Host> _host;
  std::unique_ptr<Engine::Runtime> _runtime;
  Engine::InputRecording _replay;
  Engine::InputRecording _recording;
  std::unique_ptr<Engine::InputRecorder> _recorder;
  std::optional<Engine::InputPlayback> _playback;
  Engine::PointerInput* _pointers = nullptr;
  Autoplay::ScriptedPlayer* _autoplay = nullptr;
  bool _windowed = false;
  bool _deterministic = false;
  bool _realTimeHeadless = false;
  int _frames = -1;  // frames to run, -1 for no limit
  int _drawn = 0;
  std::chrono::steady_clock::time_point _last;
  Engine::Platform::FramePacer _headlessPacer;
};

int Session::Start(const std::string& assetsRoot) {
  _windowed = _host->GetKind() == Engine::Platform::Host::Kind::Windowed;
  _deterministic = _options.Record || _options.Replay;
  BuildRuntime(assetsRoot);
  if (!CodeBase::Infrastructure::InstallProjectContext(*_runtime)) return EXIT_BAD_ARGUMENTS;
  if (const int status = LoadStartScene(); status != 0) return status;
  SetUpInput();
  SetUpScriptedPlayer();
  _frames = _options.Frames ? *_options.Frames : (_options.Screenshot ? 3 : -1);
  // A window keeps real time by its clock; a headless run with no end keeps it by sleeping.
  _realTimeHeadless = !_windowed && !_options.Frames && !_options.Autoplay && !_options.Screenshot;
  _last = std::chrono::steady_clock::now();
  return 0;
}

void Session::BuildRuntime(const std::string& assetsRoot) {
  _runtime = std::make_unique<Engine::Runtime>();
  _runtime->AssetsRoot = assetsRoot;
  _runtime->DataDir = _options.DataDir ? *_options.DataDir : Engine::Files::DefaultDataDir();
  if (_options.Seed) _runtime->GetRandom().Seed(*_options.Seed);
  _host->Install(*_runtime);
  // Saves of this run reach browser storage (the data folder mounted before the run).
  Engine::Platform::WebHost::WatchDataWrites(*_runtime);
  // A phone's browser vibrates through the page.
  if (Engine::Platform::WebHost::IsBrowser())
    _runtime->Service<Engine::Sdk::Haptics>().SetBackend(std::make_shared<Engine::Sdk::WebVibration>());
  if (_windowed) {
    Engine::Platform::QuietSystemAudioMessages();
    // Opened beside the first frames, not before them. Without a sound device the mixer logs one
    // warning and the game plays silently.
    _runtime->Service<Engine::Audio>().OpenMixerBackendInBackground();
  }
  Engine::InstallSceneLoader(*_runtime);
}

int Session::LoadStartScene() {
  const std::string buildList = _runtime->AssetsRoot + "/scenes/BuildList.json";
  if (!_runtime->LoadBuildList(buildList) && !_options.Scene) return EXIT_BAD_ARGUMENTS;
  std::string start = _options.Scene ? *_options.Scene : (_runtime->BuildList.empty() ? "" : _runtime->BuildList[0]);
  if (start.empty()) {
    Engine::Log::Error("No start scene: the build list is empty and no --scene was given");
    return EXIT_BAD_ARGUMENTS;
  }
  if (_options.Scene) {
    const std::vector<std::string> scenes = AvailableScenes(_runtime->AssetsRoot);
    if (std::find(scenes.begin(), scenes.end(), start) == scenes.end()) {
      Engine::Log::Error("--scene: there is no scene '{}'; the scenes are: {}", start, JoinNames(scenes));
      return EXIT_BAD_ARGUMENTS;
    }
  }
  return _runtime->LoadSceneNow(start) ? 0 : EXIT_BAD_ARGUMENTS;
}

void Session::SetUpInput() {
  _pointers = &_runtime->Service<Engine::PointerInput>();
  if (_options.Record) {
    _recording.Seed = _options.Seed;
    _recording.Scene = _options.Scene ? *_options.Scene : std::string();
    _recording.Width =
        std::clamp(_runtime->Screen.Width, Engine::InputRecording::MIN_SIDE, Engine::InputRecording::MAX_SIDE);
    _recording.Height =
        std::clamp(_runtime->Screen.Height, Engine::InputRecording::MIN_SIDE, Engine::InputRecording::MAX_SIDE);
    _recorder = std::make_unique<Engine::InputRecorder>(*_pointers, _recording);
  }
  if (_options.Replay) {
    _playback.emplace(_replay);
    _host->SetForwardsPointerEvents(false);
    Engine::Log::Info("Replay: {} events over {} frames from '{}'", _replay.Events.size(), _replay.Frames,
                      *_options.Replay);
  }
}

void Session::SetUpScriptedPlayer() {
  if (!_options.Autoplay) return;
  _autoplay = &_runtime->Service<Autoplay::ScriptedPlayer>();
  if (_options.Levels) {
    _autoplay->LevelTarget = *_options.Levels;
    // About a minute and a half of play per level before the player gives up.
    _autoplay->FrameBudget = std::max<std::int64_t>(_autoplay->FrameBudget, std::int64_t{*_options.Levels} * 6000);
  }
}

Session::FrameResult Session::Frame() {
  if (_frames >= 0 && _drawn >= _frames) return FrameResult::Finished;
  if (!_host->PumpEvents(*_runtime)) return FrameResult::Finished;
  // A recorded run's frames are all played ones: nothing advances until the focus returns.
  if (_deterministic && _host->Paused()) return FrameResult::Held;
  if (_playback) _playback->InjectDue(*_pointers);
  const auto now = std::chrono::steady_clock::now();
  _runtime->Step(_windowed && !_deterministic ? std::chrono::duration<double>(now - _last).count()
                                              : _runtime->HeadlessFrameTime);
  _last = now;
  ++_drawn;
  const bool playerDone = _autoplay != nullptr && (_autoplay->AllDone() || _autoplay->OutOfFrames());
  const bool finished = _runtime->QuitRequested() || (EndsWithTheScriptedPlayer && playerDone);
  // The screenshot is the last frame drawn, however the run ended; Present comes after it.
  if (_options.Screenshot && (finished || _drawn == _frames)) return FrameResult::Finished;
  _host->Present(*_runtime);
  return finished ? FrameResult::Finished : FrameResult::Ran;
}

void Session::WaitForNextFrame() {
  // The window host paces itself; a real-time headless run sleeps to the fixed frame time.
  if (!_realTimeHeadless) {
    _host->WaitForNextFrame();
    return;
  }
  const auto period = std::chrono::duration_cast<Engine::Platform::FramePacer::Clock::duration>(
      std::chrono::duration<double>(_runtime->HeadlessFrameTime));
  const auto wait = _headlessPacer.WaitBeforeNextFrame(Engine::Platform::FramePacer::Clock::now(), period);
  if (wait > wait.zero()) std::this_thread::sleep_for(wait);
}

int Session::Finish() {
  int status = 0;
  if (_autoplay != nullptr && _autoplay->OutOfFrames()) status = EXIT_AUTOPLAY_UNFINISHED;
  if (const std::string& failure = _runtime->Failure(); !failure.empty()) {
    // Broken game data: the same status as a start scene that does not load, said on screen too.
    status = EXIT_BAD_ARGUMENTS;
    _host->ShowError("Scrub In cannot start", "The game's data is broken, so it cannot go on:\n\n" + failure);
  }
  if (const int saved = SaveRecording(); saved != 0) status = saved;
  if (const int shot = SaveScreenshot(); shot != 0) status = shot;
  return status;
}

int Session::SaveRecording() {
  if (!_recorder) return 0;
  _recorder.reset();
  // Input queued during the last frame was never applied: it is no part of the run.
  _recording.Frames = static_cast<std::uint64_t>(_drawn);
  while (!_recording.Events.empty() && _recording.Events.back().Frame >= _recording.Frames)
    _recording.Events.pop_back();
  std::string error;
  if (!_recording.Save(*_options.Record, error)) {
    Engine::Log::Error("--record: {}", error);
    return EXIT_RECORDING_FAILED;
  }
  Engine::Log::Info("Recorded {} events over {} frames to '{}'", _recording.Events.size(), _recording.Frames,
                    *_options.Record);
  return 0;
}

int Session::SaveScreenshot() {
  if (!_options.Screenshot) return 0;
  if (_drawn == 0) {
    Engine::Log::Error("--screenshot: no frame was drawn, so '{}' was not written", *_options.Screenshot);
    return EXIT_SCREENSHOT_FAILED;
  }
  return _host->SaveScreenshot(*_runtime, *_options.Screenshot) ? 0 : EXIT_SCREENSHOT_FAILED;
}

// A replay's run is the recorded one: its seed, start scene and size come from the file. False
// (the error logged) when the recording cannot be read.
bool TakeOptionsFromReplay(Options& options, Engine::InputRecording& replay) {
  std::string error;
  if (!Engine::InputRecording::Load(*options.Replay, replay, error)) {
    Engine::Log::Error("--replay: {}", error);
    return false;
  }
  options.Seed = replay.Seed;
  if (!replay.Scene.empty()) options.Scene = replay.Scene;
  options.WindowWidth = replay.Width;
  options.WindowHeight = replay.Height;
  const int recorded = static_cast<int>(replay.Frames);
  options.Frames = options.Frames ? std::min(*options.Frames, recorded) : recorded;
  return true;
}

// A fresh folder of its own under the temporary folder, removed with everything in it at the end.
// Path is empty (the error logged) when none could be made.
struct DemoFolder {
  DemoFolder() {
    std::error_code error;
    std::string base = std::filesystem::temp_directory_path(error).string();
    if (error) base = "/tmp";
    std::string pattern = base + "/scrubin-demo-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) {
      Path = pattern;
    } else {
      Engine::Log::Error("Headless demo: cannot make a folder to play in under '{}'", base);
    }
  }
  ~DemoFolder() {
    std::error_code error;
    if (!Path.empty()) std::filesystem::remove_all(Path, error);
  }
  DemoFolder(const DemoFolder&) = delete;
  DemoFolder& operator=(const DemoFolder&) = delete;
  std::string Path;
};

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
  Engine::InputRecording replay;
  if (options.Replay && !TakeOptionsFromReplay(options, replay)) return EXIT_BAD_ARGUMENTS;
  // A recording that could not be kept is refused now, not after the whole run.
  if (std::string error; options.Record && !Engine::InputRecording::CheckWritable(*options.Record, error)) {
    Engine::Log::Error("--record: {}", error);
    return EXIT_RECORDING_FAILED;
  }
  const std::string assetsRoot = AssetsRoot();
  std::unique_ptr<Engine::Platform::Host> host = MakeHost(options, assetsRoot);
  const bool windowed = host->GetKind() == Engine::Platform::Host::Kind::Windowed;
  // Asked for a window (nothing else) and found no display: show what the game does instead of
  // idling without a picture.
  const bool demo = !windowed && !options.Headless && !options.Screenshot && !options.Autoplay && !options.Frames;
  std::optional<DemoFolder> demoFolder;
  if (demo) {
    options.Autoplay = true;
    options.Levels = DEMO_LEVELS;
    // The demo is no play of the player's: unless a data folder was given, it saves into a
    // fresh one of its own, removed after the run.
    if (!options.DataDir) {
      demoFolder.emplace();
      if (demoFolder->Path.empty()) return EXIT_BAD_ARGUMENTS;
      options.DataDir = demoFolder->Path;
    }
  }
  // A browser's console filters by level itself, so the page shows every line there.
  const bool quiet = windowed && !options.Verbose && !Engine::Platform::WebHost::IsBrowser();
  ShownLevelScope shown(quiet ? Engine::LogLevel::Warning : Engine::LogLevel::Info);
  if (demo)
    Engine::Log::Info("Headless demo: the scripted player plays {} levels, saving in '{}'{}", DEMO_LEVELS,
                      *options.DataDir, demoFolder ? " (a fresh folder, removed afterwards)" : "");

  auto session = std::make_shared<Session>(options, std::move(host), std::move(replay));
  if (const int status = session->Start(assetsRoot); status != 0) return status;
#ifdef __EMSCRIPTEN__
  // In a browser the page's per-frame callback drives the frames and outlives this call, so the
  // loop owns the session.
  session->EndsWithTheScriptedPlayer = false;
  Engine::Platform::WebHost::RunFrameLoop([session]() { return session->Frame() != Session::FrameResult::Finished; },
                                          [session]() { (void)session->Finish(); });
  return 0;
#else
  while (session->Frame() != Session::FrameResult::Finished) session->WaitForNextFrame();
  return session->Finish();
#endif
}

}  // namespace App

#ifdef __EMSCRIPTEN__
// For the page's console and the browser test: what a finger would do next, as one line of JSON
// in the canvas's CSS pixels (see app/GestureQuery.h). Reads the game only; the answer is valid
// until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ScrubinWebNextGesture() {
  static std::string answer;
  App::CanvasView view;
  double width = 0;
  double height = 0;
  if (emscripten_get_element_css_size("#canvas", &width, &height) == EMSCRIPTEN_RESULT_SUCCESS)
    view.Css = Engine::Vec2(static_cast<float>(width), static_cast<float>(height));
  if (Engine::Runtime::HasCurrent()) {
    const auto& screen = Engine::Runtime::Current().Screen;
    view.Window = Engine::Vec2(static_cast<float>(screen.Width), static_cast<float>(screen.Height));
  }
  answer = App::NextGestureJson(view);
  return answer.c_str();
}
#endif
