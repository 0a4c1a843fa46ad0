// What a start does before its first frames: a window's decodes only the pictures it shows, the
// hub reads only the level it shows, and only a window's run opens the sound device (and loads
// the sound library).
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/Registration.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/authoring/AssetCache.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Host.h"
#include "engine/render/MediaLibraries.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/TextureLibrary.h"
#include "game/boot/ProjectSetup.h"
#include "game/flow/FlowManager.h"
#include "game/flow/Levels.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Engine::Testing::TempDir;

// Points SDL at its dummy video driver for the object's life: a window (a software framebuffer)
// with no display, asked for by name, so the host takes it for a window.
class DummyVideo {
 public:
  DummyVideo() {
    if (const char* value = std::getenv("SDL_VIDEODRIVER")) _saved = value;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  ~DummyVideo() {
    if (_saved) {
      setenv("SDL_VIDEODRIVER", _saved->c_str(), 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
    }
  }
  DummyVideo(const DummyVideo&) = delete;
  DummyVideo& operator=(const DummyVideo&) = delete;

 private:
  std::optional<std::string> _saved;
};

int RunGame(const std::vector<std::string>& args) {
  App::ParseResult parsed = App::ParseCommandLine(args);
  EXPECT_EQ(parsed.Error, "");
  testing::internal::CaptureStdout();
  const int status = App::Run(parsed.Values);
  (void)testing::internal::GetCapturedStdout();
  return status;
}

// The game started in a window on SDL's dummy driver, with a fresh data folder (the first level).
class WindowStart {
 public:
  WindowStart() {
    App::RegisterAllTypes();
    Engine::Platform::WindowOptions options;
    options.VSync = false;
    _host = Engine::Platform::Host::CreateWindowed(options);
    if (!_host) return;
    Runtime.AssetsRoot = SCRUBIN_SOURCE_DIR "/assets";
    Runtime.DataDir = _data.Path();
    _host->Install(Runtime);
    Engine::InstallSceneLoader(Runtime);
    _started = CodeBase::Infrastructure::InstallProjectContext(Runtime) &&
               Runtime.LoadBuildList(Runtime.AssetsRoot + "/scenes/BuildList.json") &&
               Runtime.LoadSceneNow(Runtime.BuildList.front());
  }
  [[nodiscard]] bool Started() const { return _host && _started; }
  void Frames(int count) {
    for (int frame = 0; frame < count; ++frame) {
      _host->PumpEvents(Runtime);
      Runtime.Step(1.0 / 60.0);
      _host->Present(Runtime);
    }
  }

 private:
  DummyVideo _video;
  TempDir _data;
  std::unique_ptr<Engine::Platform::Host> _host;
  bool _started = false;

 public:
  Engine::Runtime Runtime;
};

// The boot scene, the game scene, then the hub with the first level on the table.
constexpr int HUB_FRAMES = 20;

TEST(StartTest, AWindowStartDecodesOnlyThePicturesItsFirstFramesShow) {
  WindowStart game;
  ASSERT_TRUE(game.Started()) << "no window on SDL's dummy driver, or the game did not load";
  game.Frames(HUB_FRAMES);
  auto& library = game.Runtime.Service<Engine::TextureLibrary>();
  auto* backend = dynamic_cast<Engine::SdlRenderBackend*>(&game.Runtime.Service<Engine::RenderSystem>().Backend());
  ASSERT_NE(backend, nullptr);
  const std::vector<std::string> decoded = library.DecodedPaths();
  EXPECT_FALSE(decoded.empty()) << "the hub was drawn with no picture";
  for (const std::string& path : decoded)
    EXPECT_TRUE(backend->HasUploaded(*library.LoadTexture(path))) << path << " was decoded but never drawn";
}

TEST(StartTest, AHubStartReadsNoFileOfALevelItDoesNotShow) {
  WindowStart game;
  ASSERT_TRUE(game.Started()) << "no window on SDL's dummy driver, or the game did not load";
  game.Frames(HUB_FRAMES);
  auto& cache = game.Runtime.Service<Engine::AssetCache>();
  auto& library = game.Runtime.Service<Engine::TextureLibrary>();
  ASSERT_TRUE(cache.IsLoaded("levels/Levels.json"));
  const std::shared_ptr<Levels> levels = cache.Load<Levels>("levels/Levels.json");
  ASSERT_TRUE(levels);
  ASSERT_GE(levels->Patiens.size(), 3u);
  auto loadedLevels = [&] {
    std::vector<std::string> loaded;
    for (const auto& level : levels->Patiens)
      if (cache.IsLoaded(level.Path())) loaded.push_back(level.Path());
    return loaded;
  };
  // Only the patient on the table; no picture only a heart level shows was even opened.
  EXPECT_EQ(loadedLevels(), std::vector<std::string>{levels->Patiens[0].Path()});
  for (const char* path : {"art/heart/plate.svg", "art/heart/spot.svg"})
    EXPECT_FALSE(library.IsLoaded(path)) << path << " belongs to a level the hub does not show";

  // While the hub waits, the next patient's template is read in the background, and no other.
  game.Frames(FlowManager::PRELOAD_AFTER_FRAMES + 5);
  EXPECT_EQ(loadedLevels(), (std::vector<std::string>{levels->Patiens[0].Path(), levels->Patiens[1].Path()}));
}

// The image and font libraries are loaded at their first use: the first frame of a screenshot
// (the boot scene's plain background) needs neither; the hub's shows text.
TEST(StartTest, AScreenshotOfTheFirstFrameLoadsNeitherTheImageNorTheFontLibrary) {
  if (Engine::MediaLibraries::IsImageLoaded() || Engine::MediaLibraries::IsFontLoaded())
    GTEST_SKIP() << "an earlier test of this process loaded them";
  TempDir data;
  EXPECT_EQ(RunGame({"--screenshot", data.Path() + "/first.png", "--frames", "1", "--data-dir", data.Path()}), 0);
  EXPECT_FALSE(Engine::MediaLibraries::IsImageLoaded());
  EXPECT_FALSE(Engine::MediaLibraries::IsFontLoaded());
  EXPECT_EQ(RunGame({"--screenshot", data.Path() + "/hub.png", "--data-dir", data.Path()}), 0);
  EXPECT_TRUE(Engine::MediaLibraries::IsFontLoaded()) << "the hub's text was drawn without the font library";
}

TEST(StartTest, OnlyAWindowsRunOpensTheSoundDevice) {
  TempDir data;
  const int before = Engine::MixerAudioBackend::OpenAttempts();
  EXPECT_EQ(RunGame({"--headless", "--frames", "5", "--data-dir", data.Path()}), 0);
  EXPECT_EQ(RunGame({"--headless", "--autoplay", "--scene", "sandbox/Scalpel", "--data-dir", data.Path()}), 0);
  EXPECT_EQ(RunGame({"--screenshot", data.Path() + "/shot.png", "--frames", "3", "--data-dir", data.Path()}), 0);
  EXPECT_EQ(Engine::MixerAudioBackend::OpenAttempts(), before) << "a run without a window opened the sound device";

  // The same start in a window asks for it (opened beside its first frames).
  DummyVideo video;
  EXPECT_EQ(RunGame({"--frames", "3", "--data-dir", data.Path()}), 0);
  EXPECT_EQ(Engine::MixerAudioBackend::OpenAttempts(), before + 1);
}

}  // namespace
