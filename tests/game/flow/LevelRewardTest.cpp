// The coins a level pays: the amount per level, and the game scene played through by the scripted
// player, with the balance label and the win window's reward line.
#include "engine/authoring/AssetCache.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/di/ProjectContext.h"
#include "engine/sdk/Analytics.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/autoplay/ScriptedPlayer.h"
#include "game/flow/LevelReward.h"
#include "game/flow/UnlockSequence.h"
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

TEST_F(LevelRewardTest, ALevelPaysItsFormulaOfTheLevelNumberAndTheStars) {
  auto levels = std::make_shared<Levels>();
  levels->Reward = std::make_shared<DarirUreDuvideder::Utilities::ParameterData>();
  levels->Reward->SetRange(0, 1000);
  levels->Reward->SetFormula(10, "{0}+{1}*2+{2}*5");
  auto& o = ActiveScene().CreateObject("Reward");
  auto& reward = o.AddComponent<LevelReward>();
  ExpectErrors();  // created without a level notifier: it says so and pays nothing on its own
  reward.Construct(nullptr, levels);
  struct Case {
    int Level;
    int Stars;
    int Coins;
  };
  for (const Case& c :
       std::vector<Case>{{1, 1, 17}, {1, 3, 27}, {10, 2, 40}, {41, 1, 97}, {41, 3, 107}, {600, 3, 1000}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.Level << ", " << c.Stars << " stars");
    EXPECT_EQ(reward.RewardFor(c.Level, c.Stars), c.Coins);
  }
  // Fractions round to the nearest coin; a formula below nothing pays nothing.
  levels->Reward->SetRange(-1000, 1000);
  levels->Reward->SetFormula(0, "{1}/4-{2}");
  EXPECT_EQ(reward.RewardFor(10, 1), 2);
  EXPECT_EQ(reward.RewardFor(2, 3), 0);

  // A list without a formula is an authoring fault, said once.
  Engine::LogCapture errors;
  reward.Construct(nullptr, std::make_shared<Levels>());
  EXPECT_EQ(reward.RewardFor(5, 3), 0);
  EXPECT_EQ(reward.RewardFor(6, 3), 0);
  EXPECT_EQ(errors.CountErrors(), 1u);
}

TEST_F(LevelRewardTest, PlayingTheGameSceneEarnsStarsAndCoinsShownAtTheTopAndInTheWinWindow) {
  // From the fourth patient on, two patients of which the second unlocks nothing, so it ends
  // with the win window.
  const auto unlocks = Engine::Assets::Load<UnlockSequence>("levels/UnlockSequence.json");
  ASSERT_NE(unlocks, nullptr);
  int first = 3;
  while (unlocks->UnlockAt(first + 1) != nullptr) ++first;
  GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex = first;
  ASSERT_TRUE(runtime->LoadSceneNow("GameHub"));
  auto& player = runtime->Service<Autoplay::ScriptedPlayer>();
  player.Output = [](const std::string&) {};
  player.LevelTarget = 2;
  auto* label = Engine::SceneManager::FindFirst<CurrencyView>();
  ASSERT_NE(label, nullptr);
  auto* reward = Engine::SceneManager::FindFirst<LevelReward>();
  ASSERT_NE(reward, nullptr);
  Engine::Ui::Text* text = label->GetComponent<Engine::Ui::Text>();
  Frames(1);
  EXPECT_EQ(text->GetText(), "0");

  // The scripted player works carefully: along the lines, no wrong moves, inside every par.
  ASSERT_TRUE(RunUntil(player, [&] { return player.LevelsCompleted() >= 1; }));
  EXPECT_EQ(reward->LastLevel(), first + 1);
  EXPECT_EQ(reward->LastStars(), 3);
  const int afterFirst = Currency::GetValue(*runtime, CurrencyType::Coins);
  EXPECT_EQ(afterFirst, reward->RewardFor(first + 1, 3));
  EXPECT_GT(afterFirst, reward->RewardFor(first + 1, 2)) << "a star is worth coins";
  EXPECT_EQ(text->GetText(), std::to_string(afterFirst));

  ASSERT_TRUE(RunUntil(player, [&] { return player.AllDone(); }));
  EXPECT_EQ(reward->LastLevel(), first + 2);
  const int secondReward = reward->RewardFor(first + 2, reward->LastStars());
  EXPECT_GT(secondReward, afterFirst) << "later levels pay more";
  EXPECT_EQ(Currency::GetValue(*runtime, CurrencyType::Coins), afterFirst + secondReward);
  EXPECT_EQ(text->GetText(), std::to_string(afterFirst + secondReward));

  // The trace has a level line and a reward line for each.
  std::vector<const Engine::Sdk::AnalyticsEvent*> levels;
  std::vector<const Engine::Sdk::AnalyticsEvent*> sources;
  for (const auto& event : runtime->Service<Engine::Sdk::Analytics>().Events()) {
    if (event.Type != Engine::Sdk::AnalyticsEvent::Kind::Custom) continue;
    if (event.Name == "level") levels.push_back(&event);
    if (event.Name == "resource") sources.push_back(&event);
  }
  ASSERT_EQ(levels.size(), 2u);
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(levels[0]->Field("status")->Text, "complete");
  EXPECT_EQ(levels[0]->Field("level")->Number, first + 1);
  EXPECT_EQ(levels[0]->Field("stars")->Number, 3);
  EXPECT_EQ(levels[0]->Field("coins")->Number, afterFirst);
  EXPECT_GT(levels[0]->Field("seconds")->Number, 1);
  EXPECT_EQ(levels[1]->Field("level")->Number, first + 2);
  EXPECT_EQ(sources[1]->Field("flow")->Text, "source");
  EXPECT_EQ(sources[1]->Field("currency")->Text, "coins");
  EXPECT_EQ(sources[1]->Field("amount")->Number, secondReward);

  // The win window opens again after its delay, shows what the second level paid, and its stars
  // come in one by one.
  Frames(60);
  auto* line = Engine::SceneManager::FindFirst<LevelRewardView>();
  ASSERT_NE(line, nullptr) << "the win window is open";
  EXPECT_EQ(line->GetComponent<Engine::Ui::Text>()->GetText(), "+" + std::to_string(secondReward));
  auto* stars = Engine::SceneManager::FindFirst<LevelStarsView>();
  ASSERT_NE(stars, nullptr);
  EXPECT_EQ(stars->Shown(), reward->LastStars());
  auto scaleOf = [&](const char* name) {
    Engine::SceneObject* star = stars->Owner().Find(name);
    EXPECT_NE(star, nullptr) << name;
    return star != nullptr && star->ActiveSelf() ? star->GetTransform().LocalScale().x : -1.0f;
  };
  std::vector<float> seen;
  Engine::SceneObject* perfect = stars->Owner().Find("Perfect");
  ASSERT_NE(perfect, nullptr);
  bool perfectBeforeLast = false;
  for (int frame = 0; frame < 120; ++frame) {
    const float leftScale = scaleOf("Star Left/Star Left Earned");
    const float last = scaleOf("Star Right/Star Right Earned");
    if (perfect->ActiveSelf() && last < 0.99f) perfectBeforeLast = true;
    if (seen.empty() || seen.back() != leftScale) seen.push_back(leftScale);
    if (leftScale > 0.99f && last > 0.99f && perfect->ActiveSelf()) break;
    Frames(1);
  }
  ASSERT_EQ(reward->LastStars(), 3);
  EXPECT_GT(seen.size(), 2u) << "the first star grows in over frames";
  EXPECT_NEAR(scaleOf("Star Middle/Star Middle Earned"), 1, 1e-3f);
  EXPECT_NEAR(scaleOf("Star Right/Star Right Earned"), 1, 1e-3f);
  EXPECT_TRUE(perfect->ActiveSelf()) << "three stars are perfect";
  EXPECT_FALSE(perfectBeforeLast);
  EXPECT_FALSE(stars->Owner().Find("Message")->ActiveSelf()) << "\"Perfect!\" stands in for the plain line";
}

}  // namespace
