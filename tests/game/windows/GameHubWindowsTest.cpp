#include "engine/authoring/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/di/ProjectContext.h"
#include "engine/di/SceneContext.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/GameTypes.h"
#include "game/flow/FlowManager.h"
#include "game/level/LevelNotifier.h"
#include "game/save/GameSaver.h"
#include "game/ui/windows/WindowsManager.h"
#include "tests/engine/ui/UiTestFixture.h"

#include <string>

namespace {

using DarirUreDuvideder::UserInterfaceManager::IWindowsManager;
using DarirUreDuvideder::UserInterfaceManager::Window;
using DarirUreDuvideder::UserInterfaceManager::WindowsManager;
using Engine::Vec2;

// The game scene as it ships, played with taps in a 540 x 960 window.
class GameHubWindowsTest : public Engine::Ui::Testing::UiTest {
 protected:
  GameHubWindowsTest() {
    RegisterGameAndEngineTypes();
    runtime->DataDir = dir.Path();
    // Scenes are loaded by name, so the loader has to be in place before Load runs.
    Engine::InstallSceneLoader(*runtime);
    (void)runtime->Service<Engine::Di::ProjectContext>();
  }

  void Load() {
    // A failed ASSERT leaves only Load, not the test that called it.
    ASSERT_TRUE(runtime->LoadSceneNow("GameHub"));
    container = Engine::SceneManager::FindFirst<Engine::Di::SceneContext>()->GetContainer();
    manager = dynamic_cast<WindowsManager*>(container->Resolve<IWindowsManager>("test").get());
    ASSERT_NE(manager, nullptr);
  }
  // The point `position` reference units from the screen centre (y up).
  void TapAt(Vec2 position) {
    // Two reference units make one window pixel: the gear at (430, 840) is tapped at (270 + 215,
    // 480 + 420) = (485, 900).
    const Vec2 at = Vec2(270, 480) + position * 0.5f;
    PointerFrame({Down(at), Up(at)});
  }
  std::string Stack() const {
    std::string text;
    for (Window* window : manager->Windows()) {
      if (!text.empty()) text += ' ';
      text += window->Owner().Name() + (window->Owner().ActiveSelf() ? "+" : "-");
    }
    return text;
  }

  Engine::Testing::TempDir dir;
  Engine::Di::Container* container = nullptr;
  WindowsManager* manager = nullptr;
};

TEST_F(GameHubWindowsTest, TheGearOpensTheSettingsAndTheLevelEndsWithTheUnlockedItem) {
  Load();
  Frames(1);
  EXPECT_EQ(Stack(), "Start+") << "the start window with the gear opens with the scene";

  TapAt({430, 840});  // the gear, top right
  Frames(30);
  EXPECT_EQ(Stack(), "Start- Settings+");
  // The check after the tap proves a change only if the sound was on before.
  ASSERT_TRUE(GameSaver::Save().Settings.SoundsOn);
  TapAt({150, 190});  // the sound switch
  EXPECT_FALSE(GameSaver::Save().Settings.SoundsOn);
  TapAt({380, 430});  // the close button, top right of the panel
  Frames(30);
  EXPECT_EQ(Stack(), "Settings- Start+") << "closing goes back to the start window";

  auto* flow = Engine::SceneManager::FindFirst<FlowManager>();
  flow->InitFirstLevel();
  Frames(60);
  ASSERT_NE(flow->CurrentOperations(), nullptr);
  container->Resolve<LevelNotifier>("test")->OnLevelComplete.Raise();
  // The end window waits about a second; 62 frames are 1.03 s.
  Frames(62);
  EXPECT_EQ(Stack(), "Settings- Start- NewItem+") << "the first level unlocks a picture";
  auto* picture = manager->FindWindow(*manager->CurrentWindow()->Data)->Owner().Find("Panel/Picture");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetComponent<Engine::Ui::Image>()->GetSprite()->AssetPath(), "art/unlocks/tweezers.svg");

  Frames(30);
  TapAt({0, -630});  // the window's next-patient button, over the game's own
  EXPECT_TRUE(flow->IsFlowRunning()) << "the next patient slides in";
  Frames(120);
  EXPECT_EQ(Stack(), "Settings- NewItem- Start+") << "the next level starts with the start window again";
}

// The game's own NEXT PATIENT button waits for the end window: pressed during the delay it would
// bring the next patient in under the window, whose unlock then never shows.
TEST_F(GameHubWindowsTest, TheGamesNextButtonShowsOnlyOnceTheEndWindowHasBeenShownAndClosed) {
  Load();
  Frames(1);
  auto* flow = Engine::SceneManager::FindFirst<FlowManager>();
  const Engine::SceneObject* next = ActiveScene().Find("Canvas/Safe Area/Next Level Button");
  ASSERT_NE(next, nullptr);
  flow->InitFirstLevel();
  Frames(60);
  container->Resolve<LevelNotifier>("test")->OnLevelComplete.Raise();
  for (int i = 0; i < 55; ++i) {
    Frames(1);
    ASSERT_FALSE(next->ActiveInHierarchy()) << "shown during the delay, frame " << i;
  }
  TapAt({0, -630});  // where the button would be
  EXPECT_FALSE(flow->IsFlowRunning()) << "no patient comes in during the delay";
  Frames(10);
  ASSERT_EQ(Stack(), "Start- NewItem+");
  EXPECT_FALSE(next->ActiveInHierarchy()) << "hidden behind the open window";
  runtime->OnBackRequested.Raise();  // the window is closed without its own button
  Frames(30);
  EXPECT_TRUE(next->ActiveInHierarchy()) << "the game's button brings the next patient now";
  TapAt({0, -630});
  EXPECT_TRUE(flow->IsFlowRunning());
}

// Escape on the desktop, the back button on a phone: settings from the play screen, back again
// from the settings, and any other window closed.
TEST_F(GameHubWindowsTest, TheBackActionOpensTheSettingsAndClosesTheTopWindow) {
  Load();
  Frames(1);
  runtime->OnBackRequested.Raise();
  Frames(30);
  EXPECT_EQ(Stack(), "Start- Settings+");
  runtime->OnBackRequested.Raise();
  Frames(30);
  EXPECT_EQ(Stack(), "Settings- Start+");

  auto* flow = Engine::SceneManager::FindFirst<FlowManager>();
  flow->InitFirstLevel();
  Frames(60);
  container->Resolve<LevelNotifier>("test")->OnLevelComplete.Raise();
  Frames(62);
  // An ASSERT, because the back action below would do something else with a different window on
  // top.
  ASSERT_EQ(Stack(), "Settings- Start- NewItem+");
  runtime->OnBackRequested.Raise();
  Frames(30);
  // NewItem drops to just below Start, which was next under it, and Settings stays at the bottom.
  EXPECT_EQ(Stack(), "Settings- NewItem- Start+") << "the end-of-level window closes, the play screen's comes back";
}

}  // namespace
