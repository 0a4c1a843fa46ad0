// What a start does before its first frames: a window's decodes only the pictures it shows, and
// only a window's run opens the sound device (and loads the sound library).
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/Registration.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Host.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/TextureLibrary.h"
#include "game/boot/ProjectSetup.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

TEST(StartTest, AWindowStartDecodesOnlyThePicturesItsFirstFramesShow) {
  DummyVideo video;
  TempDir data;
  App::RegisterAllTypes();
  Engine::Platform::WindowOptions options;
  options.VSync = false;
  auto host = Engine::Platform::Host::CreateWindowed(options);
  ASSERT_TRUE(host) << "no window on SDL's dummy driver";
  {
    Engine::Runtime runtime;
    runtime.AssetsRoot = SCRUBIN_SOURCE_DIR "/assets";
    runtime.DataDir = data.Path();
    host->Install(runtime);
    Engine::InstallSceneLoader(runtime);
    ASSERT_TRUE(CodeBase::Infrastructure::InstallProjectContext(runtime));
    ASSERT_TRUE(runtime.LoadBuildList(runtime.AssetsRoot + "/scenes/BuildList.json"));
    ASSERT_TRUE(runtime.LoadSceneNow(runtime.BuildList.front()));
    // The boot scene, the game scene, then the hub with the first level on the table.
    for (int frame = 0; frame < 20; ++frame) {
      host->PumpEvents(runtime);
      runtime.Step(1.0 / 60.0);
      host->Present(runtime);
    }
    auto& library = runtime.Service<Engine::TextureLibrary>();
    auto* backend = dynamic_cast<Engine::SdlRenderBackend*>(&runtime.Service<Engine::RenderSystem>().Backend());
    ASSERT_NE(backend, nullptr);
    const std::vector<std::string> decoded = library.DecodedPaths();
    EXPECT_FALSE(decoded.empty()) << "the hub was drawn with no picture";
    for (const std::string& path : decoded)
      EXPECT_TRUE(backend->HasUploaded(*library.LoadTexture(path))) << path << " was decoded but never drawn";
    // The hub holds every level's operations: the heart's pictures are loaded (measured) but
    // stay undecoded until a heart level is played.
    int heartPictures = 0;
    for (const std::string& path : decoded) EXPECT_NE(path.rfind("art/heart/", 0), 0u) << path;
    for (const char* path : {"art/heart/plate.svg", "art/instruments/defibrillator.svg"}) {
      auto texture = library.LoadTexture(path);
      heartPictures += texture->IsDecodePending() ? 1 : 0;
    }
    EXPECT_EQ(heartPictures, 2);
  }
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
