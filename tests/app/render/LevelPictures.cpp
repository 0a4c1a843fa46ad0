/*
 * Boots the game without a window on a save written for one campaign level, steps it until that
 * level has settled, then swaps in an off-screen renderer and keeps the pixels it draws. ShowLevel
 * prepares the save, the host and the runtime and passes them to Play, which fills the LevelFrame
 * step by step and stops at the first step that fails, leaving the reason in Failure.
 * PictureProblems turns that record into lines of text. CampaignLevels reads the level list on its
 * own, with no runtime.
 */
#include "tests/app/render/LevelPictures.h"

#include "app/Registration.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Host.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/TextureLibrary.h"
#include "game/boot/ProjectSetup.h"
#include "game/flow/FlowManager.h"
#include "game/input/UIInput.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace Engine::Testing {

namespace {

// Far more than booting or the zoom take; a run that needs them is stuck.
constexpr int FRAME_LIMIT = 1200;

// The condition is tested before each step, so one that already holds costs no frame; the test
// after the loop still counts what the last of the 1200 steps brought about.
bool StepUntil(Runtime& runtime, const std::function<bool()>& done) {
  for (int frame = 0; frame < FRAME_LIMIT; ++frame) {
    if (done()) return true;
    runtime.Step(runtime.HeadlessFrameTime);
  }
  return done();
}

// The game's own start, minus the window: the project's installers, then the build list's first
// scene, which boots into the game scene.
void Play(Runtime& runtime, LevelFrame& out, const std::function<void()>& beforeDrawing) {
  Engine::InstallSceneLoader(runtime);
  if (!CodeBase::Infrastructure::InstallProjectContext(runtime)) {
    out.Failure = "the project's installers could not be installed";
    return;
  }
  if (!runtime.LoadBuildList(runtime.AssetsRoot + "/scenes/BuildList.json") || runtime.BuildList.empty() ||
      !runtime.LoadSceneNow(runtime.BuildList.front())) {
    out.Failure = "the first scene of the build list could not be loaded";
    return;
  }
  if (!StepUntil(runtime, [] { return SceneManager::FindFirst<FlowManager>() != nullptr; })) {
    out.Failure = "the game scene never came up";
    return;
  }
  SceneManager::FindFirst<FlowManager>()->InitFirstLevel();
  // A vanished manager also ends the wait, so that case fails at once instead of using up the
  // frame limit; the null check below tells it from a real start.
  const bool started = StepUntil(runtime, [] {
    const FlowManager* flow = SceneManager::FindFirst<FlowManager>();
    return flow == nullptr || (!flow->IsFlowRunning() && flow->CurrentOperations() != nullptr);
  });
  const FlowManager* flow = SceneManager::FindFirst<FlowManager>();
  if (!started || flow == nullptr) {
    out.Failure = "the level never started";
    return;
  }
  runtime.StepFrames(SETTLE_FRAMES);
  // Looked up again because the frames just stepped may have changed the scene, and the earlier
  // pointer could then dangle.
  flow = SceneManager::FindFirst<FlowManager>();
  if (flow == nullptr || flow->CurrentOperations() == nullptr) {
    out.Failure = "the level went away before it was drawn";
    return;
  }
  out.Shown = flow->CurrentOperations()->Owner().Name();
  if (beforeDrawing) beforeDrawing();

  auto& render = runtime.Service<RenderSystem>();
  std::unique_ptr<SdlRenderBackend> offscreen = SdlRenderBackend::CreateOffscreen(SHOT_WIDTH, SHOT_HEIGHT);
  if (!offscreen) {
    out.Failure = "no off-screen renderer";
    return;
  }
  // Swapped in only after the settling frames and beforeDrawing, so those run undrawn and the shot
  // shows whatever the callback changed.
  render.SetBackend(std::move(offscreen));
  runtime.StepFrames(SHOT_FRAMES);
  if (!render.Backend().ReadPixels(out.Rgba, out.Width, out.Height)) {
    out.Failure = "the off-screen renderer gave no pixels";
    return;
  }
  out.Checkerboards = FindCheckerboards(out.Rgba, out.Width, out.Height);
  // Asked after the shot, since a picture may fail to decode only at its first use.
  out.Placeholders = runtime.Service<TextureLibrary>().PlaceholderPaths();
}

}  // namespace

std::vector<std::string> CampaignLevels(const std::string& assetsRoot) {
  std::vector<std::string> levels;
  const std::optional<std::string> text = Files::ReadAll(assetsRoot + "/levels/Levels.json");
  // With exceptions off, bad JSON gives a discarded value, which is no object, so it ends in the
  // test failure below rather than a throw.
  const nlohmann::json list = nlohmann::json::parse(text.value_or(""), nullptr, false);
  if (!list.is_object() || !list.contains("Patiens") || !list["Patiens"].is_array()) {
    ADD_FAILURE() << "no level list in " << assetsRoot << "/levels/Levels.json";
    return levels;
  }
  // An entry that is no string keeps its place as an empty one, so later levels keep their index.
  for (const auto& entry : list["Patiens"]) levels.push_back(entry.is_string() ? entry.get<std::string>() : "");
  return levels;
}

LevelFrame ShowLevel(const std::string& assetsRoot, int levelIndex, const std::function<void()>& beforeDrawing) {
  LevelFrame out;
  LogCapture log;
  TempDir data;
  std::filesystem::create_directories(std::filesystem::path(data.Path()) / "Prog");
  // The temporary stream closes at the end of this statement, so the save is on disk before the
  // runtime starts. A levelIndex of 2 writes {"LevelProgress":{"LevelIndex":2}}.
  std::ofstream(std::filesystem::path(data.Path()) / "Prog" / "SData.json")
      << R"({"LevelProgress":{"LevelIndex":)" << levelIndex << "}}";
  App::RegisterAllTypes();
  {
    // Drawn with the null renderer until the shot; the runtime goes before the host.
    std::unique_ptr<Platform::Host> host = Platform::Host::CreateHeadless(SHOT_WIDTH, SHOT_HEIGHT);
    auto runtime = std::make_unique<Runtime>();
    runtime->AssetsRoot = assetsRoot;
    runtime->DataDir = data.Path();
    host->Install(*runtime);
    Play(*runtime, out, beforeDrawing);
    runtime.reset();
  }
  // Read once the runtime and host are gone, so errors logged while they shut down count too.
  for (const LogEntry& entry : log.Entries)
    if (entry.Level == LogLevel::Error) out.Errors.push_back(entry.Text);
  return out;
}

// When Play stopped early, the checkerboard and placeholder lists are still empty, so only the
// failure and error lines appear.
std::vector<std::string> PictureProblems(const LevelFrame& frame) {
  std::vector<std::string> problems;
  if (!frame.Failure.empty()) problems.push_back(frame.Failure);
  for (const PixelBox& box : frame.Checkerboards)
    problems.push_back("the missing-picture checkerboard shows at " + box.Describe());
  for (const std::string& path : frame.Placeholders) problems.push_back("the picture '" + path + "' could not be read");
  for (const std::string& error : frame.Errors) problems.push_back("error line: " + error);
  return problems;
}

}  // namespace Engine::Testing
