#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/flow/NewItemUnlock.h"
#include "game/level/LevelNotifier.h"
#include "game/save/GameSaver.h"
#include "tests/game/ui/windows/WindowsTestSupport.h"

#include <vector>

namespace {

using namespace WindowsTesting;

class EndLevelTest : public WindowsTest {
 protected:
  void LoadAt(const std::string& scene, int levelIndex) {
    GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex = levelIndex;
    Load(scene);
    hub = container->Resolve<LevelNotifier>("test").get();
    Frames(1);  // the listener subscribes on its first frame
  }
  std::string Picture() {
    Window* window = Find("NewItem");
    if (window == nullptr) return "<no window>";
    const auto& sprite = window->Owner().Find("Picture")->GetComponent<Engine::Ui::Image>()->GetSprite();
    return sprite ? sprite->AssetPath() : "<none>";
  }

  LevelNotifier* hub = nullptr;
};

TEST_F(EndLevelTest, TheLevelsUnlockingAPictureEndWithItAndTheOthersWithTheWinWindow) {
  struct Case {
    int LevelIndex;
    const char* Stack;
    const char* Picture;
  };
  const std::vector<Case> cases = {
      {0, "NewItem+", "art/icon-0.svg"}, {1, "NewItem+", "art/icon-1.svg"}, {2, "NewItem+", "art/icon-2.svg"},
      {3, "Win+", "<no window>"},        {7, "Win+", "<no window>"},
  };
  for (const Case& c : cases) {
    LoadAt("EndLevel", c.LevelIndex);
    hub->OnLevelComplete.Raise();
    EXPECT_EQ(GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex, c.LevelIndex + 1);
    Frames(57);  // 0.95 s
    EXPECT_EQ(Stack(), "") << "level " << c.LevelIndex << ": the window waits for its delay";
    Frames(4);
    EXPECT_EQ(Stack(), c.Stack) << "level " << c.LevelIndex;
    EXPECT_EQ(Picture(), c.Picture) << "level " << c.LevelIndex;
  }
}

TEST_F(EndLevelTest, WithoutPicturesEveryLevelEndsWithTheWinWindow) {
  LoadAt("EndLevelNoIcons", 0);
  hub->OnLevelComplete.Raise();
  Frames(61);
  EXPECT_EQ(Stack(), "Win+");
}

TEST_F(EndLevelTest, TheDelayRunsOnGameTimeSoItWaitsWhileTheGameIsPaused) {
  LoadAt("EndLevel", 3);
  Engine::Time::SetTimeScale(0);
  hub->OnLevelComplete.Raise();
  Frames(120);
  EXPECT_EQ(Stack(), "") << "paused: the window waits";
  Engine::Time::SetTimeScale(1);
  Frames(57);
  EXPECT_EQ(Stack(), "");
  Frames(4);
  EXPECT_EQ(Stack(), "Win+") << "the delay ran once the game went on";
}

TEST_F(EndLevelTest, TheEndWindowReplacesTheLevelStartWindow) {
  LoadAt("EndLevel", 0);
  hub->OnLevelStart.Raise();
  EXPECT_EQ(Stack(), "A+") << "the level-start opener";
  hub->OnLevelComplete.Raise();
  Frames(61);
  EXPECT_EQ(Stack(), "A- NewItem+");
}

TEST_F(EndLevelTest, ADestroyedLevelStartOpenerNoLongerOpensItsWindow) {
  LoadAt("EndLevel", 0);
  Engine::SceneObject::Destroy(ActiveScene().Find("Level Start Window"));
  Frames(1);
  hub->OnLevelStart.Raise();
  EXPECT_EQ(Stack(), "");
}

TEST_F(EndLevelTest, TheUnlockIndexFollowsTheSavedLevelIndex) {
  ExpectErrors();
  NewItemUnlock unlock(Engine::Assets::Load<UnlockSequence>("unlocks/three.json"));
  struct Case {
    int Saved;
    int Index;
  };
  for (const Case c : {Case{0, -1}, Case{1, 0}, Case{3, 2}, Case{4, -1}, Case{-3, -1}}) {
    GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex = c.Saved;
    EXPECT_EQ(unlock.Index(GameSaver::Of(*runtime)), c.Index) << "saved index " << c.Saved;
  }
  GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex = 2;
  ASSERT_NE(unlock.GetIcon(GameSaver::Of(*runtime)), nullptr);
  EXPECT_EQ(unlock.GetIcon(GameSaver::Of(*runtime))->AssetPath(), "art/icon-1.svg");
  GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex = 0;
  EXPECT_EQ(unlock.GetIcon(GameSaver::Of(*runtime)), nullptr) << "nothing unlocked: no read before the list";
  EXPECT_EQ(log.CountErrors(), 1u);
}

// A campaign unlocks an item every few levels: the levels between leave their entry null and end
// with the win window rather than an empty new-item window.
TEST_F(EndLevelTest, ALevelWhoseEntryIsNullUnlocksNothing) {
  NewItemUnlock unlock(Engine::Assets::Load<UnlockSequence>("unlocks/gaps.json"));
  struct Case {
    int Saved;
    int Index;
  };
  for (const Case c : {Case{1, 0}, Case{2, -1}, Case{3, -1}, Case{4, 3}, Case{5, -1}}) {
    GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex = c.Saved;
    EXPECT_EQ(unlock.Index(GameSaver::Of(*runtime)), c.Index) << "saved index " << c.Saved;
  }
  GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex = 4;
  ASSERT_NE(unlock.GetIcon(GameSaver::Of(*runtime)), nullptr);
  EXPECT_EQ(unlock.GetIcon(GameSaver::Of(*runtime))->AssetPath(), "art/icon-2.svg");
}

TEST_F(EndLevelTest, TheNewItemWindowWithNothingUnlockedKeepsItsPicture) {
  LoadAt("EndLevel", 0);  // nothing completed yet: no picture unlocked
  manager->OpenWindow(Data("NewItem"), true);
  EXPECT_EQ(Picture(), "art/placeholder.svg");
  auto unlock = container->Resolve<NewItemUnlock>("test");
  EXPECT_EQ(unlock->Index(GameSaver::Of(*runtime)), -1);
}

TEST_F(EndLevelTest, TheUnlockedIndexIsReadFromTheSavedProgress) {
  LoadAt("EndLevel", 0);
  hub->OnLevelComplete.Raise();
  Frames(61);
  ASSERT_EQ(Picture(), "art/icon-0.svg");

  // The game starts again on the same data folder.
  runtime.reset();
  runtime = std::make_unique<Engine::Runtime>();
  Prepare();
  EXPECT_EQ(GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex, 1);
  NewItemUnlock unlock(Engine::Assets::Load<UnlockSequence>("unlocks/three.json"));
  EXPECT_EQ(unlock.Index(GameSaver::Of(*runtime)), 0);
  EXPECT_EQ(NewItemUnlock(nullptr).Index(GameSaver::Of(*runtime)), -1);
}

}  // namespace
