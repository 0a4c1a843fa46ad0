// The coins a level pays: the amount per level, and the game scene played through by the scripted
// player, with the balance label and the win window's reward line.
#include "engine/authoring/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/di/ProjectContext.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/autoplay/ScriptedPlayer.h"
#include "game/flow/LevelReward.h"
#include "game/input/UIInput.h"
#include "game/save/GameSaver.h"
#include "game/ui/Currency.h"
#include "game/ui/CurrencyView.h"
#include "tests/common/TestRuntime.h"

#include <string>
#include <vector>

namespace {

class LevelRewardTest : public Engine::Testing::RuntimeTest {
 protected:
  LevelRewardTest() {
    RegisterGameAndEngineTypes();
    runtime->DataDir = dir.Path();
    Engine::InstallSceneLoader(*runtime);
    (void)runtime->Service<Engine::Di::ProjectContext>();
  }

  // Frames until `done` holds or the player gives up; false when it gave up.
  template <class Done>
  bool RunUntil(Autoplay::ScriptedPlayer& player, Done done) {
    while (!done()) {
      if (player.OutOfFrames()) return false;
      Frames(1);
    }
    return true;
  }

  Engine::Testing::TempDir dir;
};

TEST_F(LevelRewardTest, ALevelPaysTenAndFivePerOperationSaturated) {
  auto& o = ActiveScene().CreateObject("Reward");
  auto& reward = o.AddComponent<LevelReward>();
  ExpectErrors();  // created without a level notifier: it says so and pays nothing on its own
  struct Case {
    int Operations;
    int Coins;
  };
  for (const Case& c : std::vector<Case>{{0, 10}, {1, 15}, {3, 25}, {1000000000, 2147483647}}) {
    SCOPED_TRACE(c.Operations);
    EXPECT_EQ(reward.RewardFor(c.Operations), c.Coins);
  }
}

TEST_F(LevelRewardTest, PlayingTheGameSceneEarnsCoinsShownAtTheTopAndInTheWinWindow) {
  // The fifth patient unlocks no picture, so it ends with the win window.
  GameSaver::Save().LevelProgress.LevelIndex = 3;
  ASSERT_TRUE(runtime->LoadSceneNow("GameHub"));
  auto& player = runtime->Service<Autoplay::ScriptedPlayer>();
  player.Output = [](const std::string&) {};
  player.LevelTarget = 2;
  auto* label = Engine::SceneManager::FindFirst<CurrencyView>();
  ASSERT_NE(label, nullptr);
  Engine::Ui::Text* text = label->GetComponent<Engine::Ui::Text>();
  Frames(1);
  EXPECT_EQ(text->GetText(), "0");

  ASSERT_TRUE(RunUntil(player, [&] { return player.LevelsCompleted() >= 1; }));
  const int firstOperations = static_cast<int>(player.Completed().size());
  ASSERT_GT(firstOperations, 0);
  const int afterFirst = Currency::GetValue(CurrencyType::Coins);
  EXPECT_EQ(afterFirst, 10 + 5 * firstOperations);
  EXPECT_EQ(text->GetText(), std::to_string(afterFirst));

  ASSERT_TRUE(RunUntil(player, [&] { return player.AllDone(); }));
  const int secondOperations = static_cast<int>(player.Completed().size()) - firstOperations;
  const int secondReward = 10 + 5 * secondOperations;
  EXPECT_EQ(Currency::GetValue(CurrencyType::Coins), afterFirst + secondReward);
  EXPECT_EQ(text->GetText(), std::to_string(afterFirst + secondReward));

  // The win window opens again after its delay and shows what the second level paid.
  Frames(120);
  auto* line = Engine::SceneManager::FindFirst<LevelRewardView>();
  ASSERT_NE(line, nullptr) << "the win window is open";
  EXPECT_EQ(line->GetComponent<Engine::Ui::Text>()->GetText(), "+" + std::to_string(secondReward));
}

}  // namespace
