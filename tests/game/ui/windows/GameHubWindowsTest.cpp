#include "engine/authoring/AssetCache.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/di/ProjectContext.h"
#include "engine/di/SceneContext.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/flow/FlowManager.h"
#include "game/flow/LevelReward.h"
#include "game/flow/Levels.h"
#include "game/inventory/InventoryManager.h"
#include "game/inventory/ItemSlot.h"
#include "game/level/LevelNotifier.h"
#include "game/operations/ItemData.h"
#include "game/save/GameSaver.h"
#include "game/ui/windows/WindowsManager.h"
#include "tests/engine/ui/UiTestFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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
    Engine::InstallSceneLoader(*runtime);
    (void)runtime->Service<Engine::Di::ProjectContext>();
  }

  void Load() {
    ASSERT_TRUE(runtime->LoadSceneNow("GameHub"));
    container = Engine::SceneManager::FindFirst<Engine::Di::SceneContext>()->GetContainer();
    manager = dynamic_cast<WindowsManager*>(container->Resolve<IWindowsManager>("test").get());
    ASSERT_NE(manager, nullptr);
  }
  // The point `position` reference units from the screen centre (y up).
  void TapAt(Vec2 position) {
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

  // The items in the inventory's slots, sorted (the inventory places them at random).
  static std::string Inventory() {
    auto* inventory = Engine::SceneManager::FindFirst<InventoryManager>();
    if (inventory == nullptr) return "no inventory";
    std::vector<std::string> items;
    for (const auto& slot : inventory->Slots())
      if (slot && slot->Data()) items.push_back(slot->Data()->AssetPath());
    std::sort(items.begin(), items.end());
    std::string text;
    for (const std::string& item : items) text += item + ' ';
    return text;
  }
  // Every file of the data folder with its bytes, but the analytics trace (which does record the
  // second start).
  std::map<std::string, std::string> SaveFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
      if (!entry.is_regular_file() || entry.path().filename() == "analytics.jsonl") continue;
      std::ostringstream bytes;
      bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
      files[entry.path().string()] = bytes.str();
    }
    return files;
  }

  Engine::Testing::TempDir dir;
  Engine::Di::Container* container = nullptr;
  WindowsManager* manager = nullptr;
};

TEST_F(GameHubWindowsTest, TheGearOpensTheSettingsAndTheLevelEndsWithTheUnlockedItem) {
  GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex = 3;  // the fourth patient unlocks the suction tube
  Load();
  Frames(1);
  EXPECT_EQ(Stack(), "Start+") << "the start window with the gear opens with the scene";

  TapAt({430, 840});  // the gear, top right
  Frames(30);
  EXPECT_EQ(Stack(), "Start- Settings+");
  ASSERT_TRUE(GameSaver::Of(*runtime).Save().Settings.SoundsOn);
  TapAt({150, 190});  // the sound switch
  EXPECT_FALSE(GameSaver::Of(*runtime).Save().Settings.SoundsOn);
  TapAt({380, 430});  // the close button, top right of the panel
  Frames(30);
  EXPECT_EQ(Stack(), "Settings- Start+") << "closing goes back to the start window";

  auto* flow = Engine::SceneManager::FindFirst<FlowManager>();
  flow->InitFirstLevel();
  Frames(60);
  ASSERT_NE(flow->CurrentOperations(), nullptr);
  container->Resolve<LevelNotifier>("test")->OnLevelComplete.Raise();
  Frames(62);
  EXPECT_EQ(Stack(), "Settings- Start- NewItem+") << "the level unlocks an item";
  auto* picture = manager->FindWindow(*manager->CurrentWindow()->Data)->Owner().Find("Panel/Picture");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetComponent<Engine::Ui::Image>()->GetSprite()->AssetPath(), "art/unlocks/suction.svg");
  EXPECT_EQ(picture->Parent()->Find("Name")->GetComponent<Engine::Ui::Text>()->GetText(), "Suction tube");
  // The window of a level that unlocks something shows its stars and pay too.
  const auto* stars = picture->Parent()->GetComponent<LevelStarsView>();
  const auto* reward = Engine::SceneManager::FindFirst<LevelReward>();
  ASSERT_NE(stars, nullptr);
  ASSERT_NE(reward, nullptr);
  EXPECT_GE(reward->LastStars(), 1);
  EXPECT_EQ(stars->Shown(), reward->LastStars());

  Frames(30);
  TapAt({0, -630});  // the window's next-patient button, over the game's own
  EXPECT_TRUE(flow->IsFlowRunning()) << "the next patient slides in";
  Frames(120);
  EXPECT_EQ(Stack(), "Settings- NewItem- Start+") << "the next level starts with the start window again";
}

// The game's own NEXT PATIENT button waits for the end window: pressed during the delay it would
// bring the next patient in under the window, whose unlock then never shows.
TEST_F(GameHubWindowsTest, TheGamesNextButtonShowsOnlyOnceTheEndWindowHasBeenShownAndClosed) {
  GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex = 3;  // the fourth patient unlocks the suction tube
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
  GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex = 3;  // the fourth patient unlocks the suction tube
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
  ASSERT_EQ(Stack(), "Settings- Start- NewItem+");
  runtime->OnBackRequested.Raise();
  Frames(30);
  EXPECT_EQ(Stack(), "Settings- NewItem- Start+") << "the end-of-level window closes, the play screen's comes back";
}

// The settings' restart button builds the game scene again: the same patient comes back with the
// inventory it starts with, and nothing of the save moves.
TEST_F(GameHubWindowsTest, RestartPatientStartsTheLevelAgainWithItsOwnInventoryAndTheSaveUnchanged) {
  ASSERT_TRUE(runtime->LoadBuildList(runtime->AssetsRoot + "/scenes/BuildList.json"));
  GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex = 2;
  GameSaver::Of(*runtime).SaveChanged();
  Load();
  Frames(1);
  auto* flow = Engine::SceneManager::FindFirst<FlowManager>();
  flow->InitFirstLevel();
  Frames(60);
  ASSERT_NE(flow->CurrentOperations(), nullptr);
  const std::string level = flow->CurrentOperations()->Owner().Name();
  const std::string startInventory = Inventory();
  ASSERT_FALSE(startInventory.empty());

  // The player empties a slot as a merge would, then restarts from the settings.
  auto* inventory = Engine::SceneManager::FindFirst<InventoryManager>();
  for (const auto& slot : inventory->Slots()) {
    if (slot && slot->Data()) {
      slot->UpdateView(nullptr);
      break;
    }
  }
  ASSERT_NE(Inventory(), startInventory);
  const auto savedFiles = SaveFiles();
  int loads = 0;
  runtime->OnSceneLoaded.Add([&](Engine::Scene& scene) {
    ++loads;
    EXPECT_EQ(scene.Name(), "GameHub");
  });
  TapAt({430, 840});  // the gear
  Frames(30);
  ASSERT_EQ(Stack(), "Start- Settings+");
  TapAt({0, -170});  // "Restart patient"
  Frames(2);
  ASSERT_EQ(loads, 1) << "the game scene was built again";
  Load();
  flow = Engine::SceneManager::FindFirst<FlowManager>();
  flow->InitFirstLevel();
  Frames(60);
  ASSERT_NE(flow->CurrentOperations(), nullptr);
  EXPECT_EQ(flow->CurrentOperations()->Owner().Name(), level) << "the same patient";
  EXPECT_EQ(Inventory(), startInventory);
  EXPECT_EQ(GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex, 2);
  EXPECT_EQ(SaveFiles(), savedFiles) << "the save on disk did not change";
}

// The last patient of the list ends with "Campaign complete" and the stars of the whole campaign;
// its button brings the first patient again as the next level, with the round beside the label.
TEST_F(GameHubWindowsTest, AfterTheLastPatientTheCampaignIsCompleteAndGoesOnAsRoundTwo) {
  auto levels = Engine::Assets::Load<Levels>("levels/Levels.json");
  ASSERT_NE(levels, nullptr);
  const int count = static_cast<int>(levels->Patiens.size());
  GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex = count - 1;
  GameSaver::Of(*runtime).Save().LevelProgress.Stars.assign(static_cast<std::size_t>(count - 1), 2);
  Load();
  Frames(1);
  const Engine::SceneObject* badge = ActiveScene().Find("Canvas/Safe Area/Level Label/Round Badge/Badge");
  ASSERT_NE(badge, nullptr);
  EXPECT_FALSE(badge->ActiveInHierarchy()) << "no round badge in the first round";
  auto* flow = Engine::SceneManager::FindFirst<FlowManager>();
  flow->InitFirstLevel();
  Frames(60);
  container->Resolve<LevelNotifier>("test")->OnLevelComplete.Raise();
  Frames(62);
  ASSERT_EQ(Stack(), "Start- CampaignComplete+");
  const Engine::SceneObject* window = manager->CurrentWindow()->Owner().Find("Panel");
  ASSERT_NE(window, nullptr);
  const int stars = 2 * (count - 1) + GameSaver::Of(*runtime).Save().LevelProgress.Stars.back();
  EXPECT_EQ(window->Find("Title")->GetComponent<Engine::Ui::Text>()->GetText(), "Campaign complete");
  EXPECT_EQ(window->Find("Total Stars")->GetComponent<Engine::Ui::Text>()->GetText(),
            std::to_string(stars) + " / " + std::to_string(3 * count));
  EXPECT_EQ(window->Find("Round")->GetComponent<Engine::Ui::Text>()->GetText(), "Round 2 begins");
  EXPECT_EQ(GameSaver::Of(*runtime).Save().LevelProgress.Round, 2);
  EXPECT_FALSE(badge->ActiveInHierarchy()) << "the round shows with the next level's label";

  Frames(30);
  TapAt({0, -630});  // the window's next-patient button
  Frames(120);
  ASSERT_NE(flow->CurrentOperations(), nullptr);
  EXPECT_EQ(flow->CurrentOperations()->Owner().Name(), levels->Patiens.front()->Owner().Name())
      << "the first patient again";
  EXPECT_EQ(ActiveScene().Find("Canvas/Safe Area/Level Label/Level Text")->GetComponent<Engine::Ui::Text>()->GetText(),
            "Level " + std::to_string(count + 1));
  EXPECT_TRUE(badge->ActiveInHierarchy());
  EXPECT_EQ(badge->Find("Text")->GetComponent<Engine::Ui::Text>()->GetText(), "Round 2");
}

// A milestone every ten patients treated, from the saved progress: hidden before the first, then
// the last one reached; reaching one during play shows it at once.
TEST_F(GameHubWindowsTest, TheMilestoneBadgeShowsTheLastTenPatientsReached) {
  struct Case {
    int LevelIndex;
    const char* Shown;
  };
  auto shown = [&] {
    const Engine::SceneObject* medal = ActiveScene().Find("Canvas/Safe Area/Milestone Badge/Medal");
    if (medal == nullptr) return std::string("<no badge>");
    if (!medal->ActiveInHierarchy()) return std::string("hidden");
    return medal->Find("Number")->GetComponent<Engine::Ui::Text>()->GetText();
  };
  for (const Case& c : {Case{0, "hidden"}, Case{9, "hidden"}, Case{10, "10"}, Case{29, "20"}, Case{130, "130"}}) {
    GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex = c.LevelIndex;
    Load();
    Frames(1);
    EXPECT_EQ(shown(), c.Shown) << "level index " << c.LevelIndex;
  }
  GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex = 9;
  Load();
  Frames(1);
  Engine::SceneManager::FindFirst<FlowManager>()->InitFirstLevel();
  Frames(60);
  container->Resolve<LevelNotifier>("test")->OnLevelComplete.Raise();
  EXPECT_EQ(shown(), "10") << "the tenth patient treated";
}

}  // namespace
