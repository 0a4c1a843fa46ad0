/*
 * Checks how a completed level ends: after a delay of about one second of game time a new-item,
 * win or campaign window opens, chosen from the saved progress. LoadAt writes the level index into
 * the save, loads a scene and resolves its notifier; a test then raises OnLevelComplete, which
 * moves the saved index on at once, and runs frames until the window is due. Stack, Picture and
 * the text helpers turn the outcome into strings to compare. The unlock lookup is also tested on
 * its own, and two tests rebuild the runtime to read the progress back from the data folder.
 */
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/NewItemUnlock.h"
#include "game/level/LevelNotifier.h"
#include "game/save/GameSaver.h"
#include "tests/game/ui/windows/WindowsTestSupport.h"

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace WindowsTesting;

class EndLevelTest : public WindowsTest {
 protected:
  // The index goes into the save before the scene loads, so anything that reads it during loading
  // sees the wanted level. Other progress, such as stars set beforehand, is left as it is.
  void LoadAt(const std::string& scene, int levelIndex) {
    GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex = levelIndex;
    Load(scene);
    hub = container->Resolve<LevelNotifier>("test").get();
    Frames(1);  // the listener subscribes on its first frame
  }
  // Gives a marker string when the window or the sprite is absent, so a mismatch shows up as a
  // readable failed comparison instead of a null access.
  std::string Picture() {
    Window* window = Find("NewItem");
    if (window == nullptr) return "<no window>";
    const auto& sprite = window->Owner().Find("Picture")->GetComponent<Engine::Ui::Image>()->GetSprite();
    return sprite ? sprite->AssetPath() : "<none>";
  }

  // Not owned, and null until LoadAt. Each load resolves it again, since it belongs to the
  // container of the scene just loaded.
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
    // The saved index moves on inside Raise, before the delay starts. The unlock is therefore
    // looked up at the saved index minus one: finishing level 0 saves 1 and shows entry 0.
    EXPECT_EQ(GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex, c.LevelIndex + 1);
    Frames(57);  // 0.95 s
    EXPECT_EQ(Stack(), "") << "level " << c.LevelIndex << ": the window waits for its delay";
    // 57 + 4 = 61 frames are about 1.02 s, so the two checks bracket the opening between 0.95 s
    // and 1.02 s.
    Frames(4);
    EXPECT_EQ(Stack(), c.Stack) << "level " << c.LevelIndex;
    EXPECT_EQ(Picture(), c.Picture) << "level " << c.LevelIndex;
  }
}

TEST_F(EndLevelTest, WithoutPicturesEveryLevelEndsWithTheWinWindow) {
  // Level index 0 unlocks a picture in the EndLevel scene, so the win window here comes from the
  // scene having no pictures, not from the level.
  LoadAt("EndLevelNoIcons", 0);
  hub->OnLevelComplete.Raise();
  Frames(61);
  EXPECT_EQ(Stack(), "Win+");
}

TEST_F(EndLevelTest, TheDelayRunsOnGameTimeSoItWaitsWhileTheGameIsPaused) {
  LoadAt("EndLevel", 3);
  Engine::Time::SetTimeScale(0);
  hub->OnLevelComplete.Raise();
  // 120 frames would be two seconds at normal speed, twice what the delay needs.
  Frames(120);
  EXPECT_EQ(Stack(), "") << "paused: the window waits";
  Engine::Time::SetTimeScale(1);
  // The same 57 and 4 frames as without a pause: the paused frames used up none of the delay.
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
  // Stack lists windows from bottom to top, with + for a shown one and - for a hidden one. The
  // start window is hidden but keeps its place in the list.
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
  // The list has three entries, so saved 1 to 3 map to 0 to 2 and the rest to -1. INT_MIN is
  // included because subtracting one from it would overflow an int; the range has to be checked
  // before the subtraction.
  for (const Case c : {Case{0, -1}, Case{1, 0}, Case{3, 2}, Case{4, -1}, Case{-3, -1}, Case{INT_MIN, -1}}) {
    GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex = c.Saved;
    EXPECT_EQ(unlock.Index(GameSaver::Of(*runtime)), c.Index) << "saved index " << c.Saved;
  }
  GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex = 2;
  ASSERT_NE(unlock.GetIcon(GameSaver::Of(*runtime)), nullptr);
  EXPECT_EQ(unlock.GetIcon(GameSaver::Of(*runtime))->AssetPath(), "art/icon-1.svg");
  GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex = 0;
  EXPECT_EQ(unlock.GetIcon(GameSaver::Of(*runtime)), nullptr) << "nothing unlocked: no read before the list";
  // Five lookups in this test find nothing, yet the log holds a single error, so having nothing
  // unlocked is not in itself reported each time.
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
  // Saved 4 gives position 3, whose picture is icon-2: the index counts places in the list, null
  // ones included, not pictures.
  EXPECT_EQ(unlock.GetIcon(GameSaver::Of(*runtime))->AssetPath(), "art/icon-2.svg");
}

TEST_F(EndLevelTest, TheNewItemWindowWithNothingUnlockedKeepsItsPicture) {
  LoadAt("EndLevel", 0);  // nothing completed yet: no picture unlocked
  // Opened directly rather than through a completed level, so the window has to cope with an index
  // of -1. It then keeps the picture it was made with.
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
  // The old runtime is destroyed first; assigning straight away would build the new one while the
  // old still existed. From here on hub belongs to the old run and must not be used until LoadAt
  // sets it again.
  runtime = std::make_unique<Engine::Runtime>();
  Prepare();
  EXPECT_EQ(GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex, 1);
  NewItemUnlock unlock(Engine::Assets::Load<UnlockSequence>("unlocks/three.json"));
  EXPECT_EQ(unlock.Index(GameSaver::Of(*runtime)), 0);
  // A missing list counts as nothing unlocked, even though the saved index is 1.
  EXPECT_EQ(NewItemUnlock(nullptr).Index(GameSaver::Of(*runtime)), -1);
}

}  // namespace

namespace {

using namespace WindowsTesting;

class UnlockWindowTest : public EndLevelTest {
 protected:
  std::string TextOf(const char* name) {
    Window* window = Find("NewItem");
    if (window == nullptr) return "<no window>";
    return window->Owner().Find(name)->GetComponent<Engine::Ui::Text>()->GetText();
  }
  // Turns an angle of 0 to 360 into a signed one, so 350 becomes -10 and a swing to either side is
  // measured from upright. It is also 0 without a window, so check that the window is open first.
  float PictureTilt() {
    Window* window = Find("NewItem");
    if (window == nullptr) return 0;
    const float z = window->Owner().Find("Picture")->GetTransform().LocalEulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
};

// The window names what was unlocked and says what it does; a cosmetic's says it is in the shop.
// The picture wobbles as it comes in and settles upright.
TEST_F(UnlockWindowTest, TheNewItemWindowNamesTheItemAndWhatItDoesAndWobblesItsPicture) {
  struct Case {
    int LevelIndex;
    const char* Name;
    const char* What;
    const char* Picture;
    Engine::Color Tint;
  };
  for (const Case& c : {Case{0, "Item 0", "Does the first thing", "art/icon-0.svg", Engine::Color::White()},
                        Case{1, "Item 1", "Now in the shop", "art/icon-1.svg", Engine::Color::Hex(0x3366cc)}}) {
    SCOPED_TRACE(testing::Message() << "level index " << c.LevelIndex);
    LoadAt("EndLevel", c.LevelIndex);
    hub->OnLevelComplete.Raise();
    Frames(61);
    ASSERT_EQ(Stack(), "NewItem+");
    EXPECT_EQ(TextOf("Name"), c.Name);
    EXPECT_EQ(TextOf("What"), c.What);
    EXPECT_EQ(Picture(), c.Picture);
    EXPECT_EQ(Find("NewItem")->Owner().Find("Picture")->GetComponent<Engine::Ui::Image>()->GetColor(), c.Tint)
        << "a cosmetic's picture in its colour";
    // Samples the tilt while the window is still coming in; 70 frames later, more than a second,
    // the movement has to be over.
    Frames(3);
    EXPECT_GT(std::abs(PictureTilt()), 1.0f) << "the picture wobbles as the window opens";
    Frames(70);
    EXPECT_NEAR(PictureTilt(), 0.0f, 0.01f) << "and settles upright";
  }
}

// After the list's last patient: the "Campaign complete" window with the stars the save keeps,
// and a new round, saved, that goes on counting the levels; the next round ends the same way.
TEST_F(UnlockWindowTest, TheLastPatientEndsWithTheCampaignWindowAndStartsASavedRound) {
  // Unlike TextOf, this looks in the campaign window.
  auto textOf = [&](const char* name) {
    Window* window = Find("Campaign");
    return window == nullptr ? std::string("<no window>")
                             : window->Owner().Find(name)->GetComponent<Engine::Ui::Text>()->GetText();
  };
  GameSaver::Of(*runtime).Save().LevelProgress.Stars = {2, 1};  // the first two patients, earlier
  LoadAt("EndLevelCampaign", 2);
  hub->OnLevelComplete.Raise();  // no operations rated: a clean job, three stars
  Frames(61);
  EXPECT_EQ(Stack(), "Campaign+") << "the campaign window, not the unlock of the level";
  // 2 + 1 from the save and 3 for this level make 6, out of three patients with three stars each.
  EXPECT_EQ(textOf("Stars"), "6 / 9");
  EXPECT_EQ(textOf("Round"), "Round 2 begins");
  EXPECT_EQ(GameSaver::Of(*runtime).Save().LevelProgress.Round, 2);
  EXPECT_EQ(GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex, 3) << "the level numbers count on";

  // The game starts again on the same data folder: the round and the stars were saved.
  runtime.reset();
  runtime = std::make_unique<Engine::Runtime>();
  Prepare();
  EXPECT_EQ(GameSaver::Of(*runtime).Save().LevelProgress.Round, 2);
  EXPECT_EQ(GameSaver::Of(*runtime).Save().LevelProgress.Stars, (std::vector<int>{2, 1, 3}));

  // Round 2: the first patients end as usual (their unlocks were had), the last one again with
  // the campaign window.
  for (int index : {3, 4}) {
    // With three patients, indices 3 and 4 are the first and second again and 5 is the last. Each
    // is finished with three stars.
    LoadAt("EndLevelCampaign", index);
    hub->OnLevelComplete.Raise();
    Frames(61);
    EXPECT_EQ(Stack(), "Win+") << "level index " << index;
  }
  EXPECT_EQ(GameSaver::Of(*runtime).Save().LevelProgress.Round, 2);
  LoadAt("EndLevelCampaign", 5);
  hub->OnLevelComplete.Raise();
  Frames(61);
  EXPECT_EQ(Stack(), "Campaign+");
  // The better result of each patient counts: 2 and 1 from the first round are raised to 3, so the
  // sum is 3 + 3 + 3. Adding up both rounds would pass the maximum of 9.
  EXPECT_EQ(textOf("Stars"), "9 / 9") << "each patient's best";
  EXPECT_EQ(GameSaver::Of(*runtime).Save().LevelProgress.Round, 3);
}

}  // namespace
