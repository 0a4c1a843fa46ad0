/*
 * Builds a small set of scene and level files in a temporary assets folder for each test, then
 * drives the real loader over them. The fixture writes the JSON and sets the build list, and the
 * tests then load a scene, raise its button's click and run one frame so that the requested load
 * takes effect. Results are read from the active scene's name and index, which ties the tests to
 * the order of the build list. The wrapping of the level index is also checked directly on a
 * container, without any scene.
 */
#include <climits>
// The scene-loading buttons and the level-scene list, over scenes written to a temporary assets
// folder and loaded through the authoring loader.
#include "engine/authoring/SceneLoader.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneManager.h"
#include "engine/di/ProjectContext.h"
#include "engine/ui/Button.h"
#include "game/GameTypes.h"
#include "game/boot/SceneButtons.h"
#include "game/save/GameSaver.h"
#include "tests/common/TestRuntime.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Brivan::SceneFieldProperty::SceneField;

void Write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // a test loads it.
  std::ofstream(path) << text;
}

// A scene with one button of `buttonType` (plus its authored fields) and a marker object.
std::string ButtonScene(const std::string& buttonType, const std::string& fields = "") {
  // The type name and the extra fields are spliced into the last component, so non-empty fields
  // must start with a comma, as in the Menu scene below.
  return R"({"objects": [
    {"id": "canvas", "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}]},
    {"id": "button", "name": "Button", "parent": "canvas", "components": [
      {"type": "RectTransform", "_sizeDelta": [100, 100]}, {"type": "Image"},
      {"type": "Button", "_targetGraphic": "#button:Image"}, {"type": ")" +
         buttonType + '"' + fields + "}]}]}";
}

class SceneButtonsTest : public Engine::Testing::RuntimeTest {
 protected:
  SceneButtonsTest() {
    RegisterGameAndEngineTypes();
    runtime->DataDir = data.Path();
    runtime->AssetsRoot = assets.Path();
    Engine::InstallSceneLoader(*runtime);
    (void)runtime->Service<Engine::Di::ProjectContext>();
    const std::filesystem::path root = assets.Path();
    Write(root / "scenes/Menu.json", ButtonScene("LoadSceneButton", R"(, "_scene": {"m_SceneName": "Ward B"})"));
    Write(root / "scenes/Ward A.json", ButtonScene("ReloadSceneButton"));
    Write(root / "scenes/Ward B.json", ButtonScene("ReloadSceneButton"));
    Write(root / "scenes/Ward C.json", ButtonScene("ReloadSceneButton"));
    Write(root / "levels/LevelScenes.json",
          R"({"type": "LevelsContainer", "Levels": [{"m_SceneName": "Ward A"}, {"m_SceneName": "Ward B"},)"
          R"( {"m_SceneName": "Ward C"}]})");
    // The saved level reaches its scene through a chain: the Levels scene's context names this
    // installer, which names the container file, which lists the wards.
    Write(root / "installers/LevelScenes.json",
          R"({"type": "LevelsContainerInstaller", "_levelsContainer": "levels/LevelScenes.json"})");
    Write(root / "scenes/Levels.json", R"({"objects": [
      {"id": "context", "name": "Context", "components": [
        {"type": "Di.SceneContext", "_assetInstallers": ["installers/LevelScenes.json"]}]},
      {"id": "loader", "name": "Level Loader", "components": [{"type": "LoadLevelOnAwake"}]}]})");
    // Position here is the scene index: Levels is 0, Menu 1 and Ward B 3, the number the reload
    // test expects.
    runtime->BuildList = {"Levels", "Menu", "Ward A", "Ward B", "Ward C"};
  }

  void Press() {
    // Each scene written above holds at most one button, so the first one found is the one meant.
    auto* button = Engine::SceneManager::FindFirst<Engine::Ui::Button>();
    ASSERT_NE(button, nullptr);
    button->OnClick.Raise();
  }

  // Members are constructed before the constructor body runs, so both paths are ready when it uses
  // them.
  Engine::Testing::TempDir data;
  Engine::Testing::TempDir assets;
};

TEST_F(SceneButtonsTest, TheLevelListGoesRoundBySavedIndex) {
  LevelsContainer levels;
  levels.SetLevels({{"Ward A"}, {"Ward B"}, {"Ward C"}});
  struct Case {
    int Index;
    // Negative indices count back from the end: -4 leaves remainder -1, and adding 3 gives 2, Ward
    // C. INT_MIN leaves -2, giving 1, Ward B; it has no positive int counterpart, so wrapping must
    // not negate it.
    const char* Scene;
  };
  // 7 modulo 3 is 1: the second entry. A damaged negative index still lands inside the list.
  for (const Case& c : std::vector<Case>{{0, "Ward A"},
                                         {2, "Ward C"},
                                         {3, "Ward A"},
                                         {7, "Ward B"},
                                         {-1, "Ward C"},
                                         {-4, "Ward C"},
                                         {INT_MIN, "Ward B"}}) {
    SCOPED_TRACE(c.Index);
    EXPECT_EQ(levels.GetLevel(c.Index).SceneName(), c.Scene);
  }
}

TEST_F(SceneButtonsTest, AnEmptyLevelListIsLoggedAndGivesNoScene) {
  ExpectErrors();
  LevelsContainer levels;
  EXPECT_EQ(levels.GetLevel(0).SceneName(), "");
  EXPECT_TRUE(log.Contains("lists no level scenes"));
}

TEST_F(SceneButtonsTest, TheLevelLoaderSendsThePlayerToTheSavedLevelsScene) {
  // Set before the scene loads, since the loader acts on awake; 7 wraps to entry 1, Ward B.
  GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex = 7;
  ASSERT_TRUE(runtime->LoadSceneNow("Levels"));
  EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "Levels") << "the load waits for the end of the frame";
  Frames(1);
  EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "Ward B");
  // Outside an editor the preference changes nothing.
  EXPECT_TRUE(LoadLevelOnAwake::ShouldLoad(false, 0));
  EXPECT_TRUE(LoadLevelOnAwake::ShouldLoad(false, 1));
  EXPECT_FALSE(LoadLevelOnAwake::ShouldLoad(true, 0));
  EXPECT_TRUE(LoadLevelOnAwake::ShouldLoad(true, 1));
}

TEST_F(SceneButtonsTest, TheLoadButtonOpensItsSceneAndTheReloadButtonTheActiveOneByIndex) {
  ASSERT_TRUE(runtime->LoadSceneNow("Menu"));
  Press();
  Frames(1);
  EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "Ward B");

  int loads = 0;
  // Ward B is active before and after the reload, so only this count shows that a load happened.
  // It is added after the first load and so leaves that one out.
  runtime->OnSceneLoaded.Add([&](Engine::Scene&) { ++loads; });
  Press();
  Frames(1);
  EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "Ward B");
  EXPECT_EQ(Engine::SceneManager::ActiveSceneIndex(), 3);
  EXPECT_EQ(loads, 1) << "the scene was built again";
}

}  // namespace
