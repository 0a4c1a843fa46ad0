// The coins a level pays: the amount per level, the pars by level and round, and the game scene
// played through by the scripted player: the balance label counting up as the win window's coins
// fly to it from the pool, the "+N" over the patient, and the win window's reward line and stars.
#include "engine/audio/Audio.h"
#include "engine/authoring/AssetCache.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/di/ProjectContext.h"
#include "engine/sdk/Analytics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/autoplay/ScriptedPlayer.h"
#include "game/flow/CoinFlight.h"
#include "game/flow/LevelReward.h"
#include "game/flow/RewardLabel.h"
#include "game/flow/UnlockSequence.h"
#include "game/input/UIInput.h"
#include "game/save/GameSaver.h"
#include "game/ui/Currency.h"
#include "game/ui/CurrencyView.h"
#include "tests/common/SaveFile.h"
#include "tests/common/TestRuntime.h"

#include <algorithm>
#include <set>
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

  // The game scene from the patient at `levelIndex`, with a quiet scripted player that stops after
  // `levels` completed patients; null when the scene does not load.
  Autoplay::ScriptedPlayer* PlayFrom(int levelIndex, int levels) {
    GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex = levelIndex;
    if (!runtime->LoadSceneNow("GameHub")) return nullptr;
    auto& player = runtime->Service<Autoplay::ScriptedPlayer>();
    player.Output = [](const std::string&) {};
    player.LevelTarget = levels;
    return &player;
  }

  // The level index of the first of two patients in a row, from the fifth on, that unlock
  // nothing, so each ends with the win window.
  static int FirstOfTwoWins() {
    const auto unlocks = Engine::Assets::Load<UnlockSequence>("levels/UnlockSequence.json");
    int first = 4;
    while (unlocks != nullptr && (unlocks->UnlockAt(first) != nullptr || unlocks->UnlockAt(first + 1) != nullptr))
      ++first;
    return first;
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

TEST_F(LevelRewardTest, TheRewardOverThePatientReadsThroughItsFormat) {
  ExpectErrors();  // made outside the game scene: nothing to inject
  auto& label = ActiveScene().CreateObject("Plus").AddComponent<RewardLabel>();
  EXPECT_EQ(label.TextFor(7), "+7");
  EXPECT_EQ(label.TextFor(1250), "+1250");
  // Nothing to show for nothing paid; with coins but no pool it says so, once.
  label.Show(0);
  EXPECT_EQ(label.Current(), nullptr);
  Engine::LogCapture errors;
  label.Show(5);
  label.Show(6);
  EXPECT_EQ(label.Current(), nullptr);
  EXPECT_EQ(errors.CountErrors(), 1u);
}

TEST_F(LevelRewardTest, TheParsTightenWithTheLevelNumberAndTheRound) {
  Levels levels;
  EXPECT_FLOAT_EQ(levels.ParTighteningFor(30, 2), 1) << "without a formula the pars stay as authored";
  levels.Par = std::make_shared<DarirUreDuvideder::Utilities::ParameterData>();
  levels.Par->SetRange(0.5f, 1.2f);
  levels.Par->SetFormula(1.2f, "{0}-{1}*0.01-({2}-1)*0.2");
  struct Case {
    int Level;
    int Round;
    float Factor;
  };
  for (const Case& c : std::vector<Case>{{1, 1, 1.19f}, {20, 1, 1.0f}, {1, 2, 0.99f}, {20, 2, 0.8f}, {50, 3, 0.5f}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.Level << ", round " << c.Round);
    EXPECT_NEAR(levels.ParTighteningFor(c.Level, c.Round), c.Factor, 1e-5f);
  }

  // The campaign's own formula: generous for the first patient, tighter level by level and
  // round by round, and always inside its bounds.
  auto campaign = runtime->Service<Engine::AssetCache>().Load<Levels>("levels/Levels.json");
  ASSERT_NE(campaign, nullptr);
  ASSERT_NE(campaign->Par, nullptr);
  EXPECT_GT(campaign->ParTighteningFor(1, 1), 1);
  for (int round = 1; round <= 4; ++round) {
    float previous = campaign->ParTighteningFor(1, round);
    for (int level = 2; level <= 60; ++level) {
      const float factor = campaign->ParTighteningFor(level, round);
      EXPECT_LE(factor, previous) << "level " << level << ", round " << round;
      EXPECT_GE(factor, campaign->Par->MinValue());
      EXPECT_LE(factor, campaign->Par->MaxValue());
      EXPECT_LE(campaign->ParTighteningFor(level, round + 1), factor) << "the next round is no looser";
      previous = factor;
    }
  }
  EXPECT_LT(campaign->ParTighteningFor(44, 1), campaign->ParTighteningFor(1, 1));
  EXPECT_LT(campaign->ParTighteningFor(1, 2), campaign->ParTighteningFor(1, 1));
}

TEST_F(LevelRewardTest, PlayingTheGameSceneEarnsStarsAndCoinsThatFlyToTheCounterFromThePool) {
  // Two patients from the fifth on that unlock nothing, so each ends with the win window.
  const int first = FirstOfTwoWins();
  Autoplay::ScriptedPlayer* playing = PlayFrom(first, 2);
  ASSERT_NE(playing, nullptr);
  Autoplay::ScriptedPlayer& player = *playing;
  auto* label = Engine::SceneManager::FindFirst<CurrencyView>();
  ASSERT_NE(label, nullptr);
  auto* reward = Engine::SceneManager::FindFirst<LevelReward>();
  ASSERT_NE(reward, nullptr);
  ASSERT_EQ(reward->Counter(), label);
  auto* plus = Engine::SceneManager::FindFirst<RewardLabel>();
  ASSERT_NE(plus, nullptr);
  Engine::Ui::Text* text = label->GetComponent<Engine::Ui::Text>();
  Frames(1);
  EXPECT_EQ(text->GetText(), "0");

  // What the win windows' coins do, watched frame by frame: every picture that flew, and every
  // number the counter showed.
  std::set<Engine::SceneObject*> flown;
  std::vector<int> counted;
  auto* counterCanvas = label->GetComponent<Engine::Ui::RectTransform>()->RootCanvas();
  ASSERT_NE(counterCanvas, nullptr);
  const int counterOrder = counterCanvas->SortOrder();
  bool counterLifted = false;
  auto watch = [&] {
    if (const auto* flight = Engine::SceneManager::FindFirst<CoinFlight>()) {
      for (Engine::SceneObject* coin : flight->Flying()) flown.insert(coin);
      const auto* window = flight->GetComponent<Engine::Ui::RectTransform>()->RootCanvas();
      if (!flight->Flying().empty() && counterCanvas->SortOrder() > window->SortOrder()) counterLifted = true;
    }
    if (counted.empty() || counted.back() != label->Shown()) counted.push_back(label->Shown());
  };
  auto coinObjects = [] {
    std::vector<Engine::Ui::Image*> images;
    Engine::SceneManager::FindAll(images, true);
    return std::count_if(images.begin(), images.end(),
                         [](const Engine::Ui::Image* image) { return image->Owner().Name() == "Flying Coin"; });
  };
  auto& audio = runtime->Service<Engine::Audio>();
  audio.ClearRecordedPlays();
  auto ticks = [&] {
    const auto& plays = audio.RecordedPlays();
    return std::count_if(plays.begin(), plays.end(), [](const auto& play) {
      return play.Clip && play.Clip->AssetPath() == "sounds/coin-tick.wav";
    });
  };

  // The scripted player works carefully: along the lines, no wrong moves, inside every par.
  ASSERT_TRUE(RunUntil(player, [&] { return player.LevelsCompleted() >= 1; }));
  EXPECT_EQ(reward->LastLevel(), first + 1);
  EXPECT_EQ(reward->LastStars(), 3);
  // The patient was rated against pars tightened for its place in the campaign.
  auto campaign = runtime->Service<Engine::AssetCache>().Load<Levels>("levels/Levels.json");
  const auto* patient = Engine::SceneManager::FindFirst<OperationsManager>();
  ASSERT_NE(patient, nullptr);
  EXPECT_NEAR(patient->ParScale(), campaign->ParTighteningFor(first + 1, 1) * patient->LevelParScale(), 1e-5f);

  const int afterFirst = Currency::GetValue(*runtime, CurrencyType::Coins);
  EXPECT_EQ(afterFirst, reward->RewardFor(first + 1, 3));
  EXPECT_GT(afterFirst, reward->RewardFor(first + 1, 2)) << "a star is worth coins";
  // Saved the moment it was paid; the counter holds the coins back for the window to bring.
  EXPECT_NE(Engine::Testing::ReadSaveText(dir.Path() + "/Prog/SData.json")
                .find("\"CurrencyDatas\":[{\"Type\":0,\"Value\":" + std::to_string(afterFirst) + "}]"),
            std::string::npos);
  EXPECT_EQ(text->GetText(), "0");
  EXPECT_EQ(label->Held(), afterFirst);

  // "+N" rises over the patient and goes back to the pool.
  ASSERT_NE(plus->Current(), nullptr);
  TextEffect* rising = plus->Current();
  EXPECT_EQ(rising->Label()->GetText(), "+" + std::to_string(afterFirst));
  const float startHeight = rising->Rotator()->LocalPosition().y;
  for (int frame = 0; frame < 30; ++frame, Frames(1)) watch();
  EXPECT_GT(rising->Rotator()->LocalPosition().y, startHeight + 50) << "it rises";
  for (int frame = 0; frame < 90; ++frame, Frames(1)) watch();
  EXPECT_EQ(plus->Current(), nullptr);
  EXPECT_FALSE(rising->Owner().ActiveSelf()) << "back in the pool";

  // The first win: the coins fly, each landing ticks, the counter counts up to the balance
  // exactly, and only then does the player call the next patient.
  ASSERT_TRUE(RunUntil(player, [&] {
    watch();
    return player.LevelsCompleted() >= 2;
  }));
  EXPECT_TRUE(counterLifted) << "the counter showed over the window while the coins landed";
  const std::set<Engine::SceneObject*> firstFlown = flown;
  // Ten coins, each ticking as it lands; a coin that landed flies again later in the same win.
  EXPECT_EQ(ticks(), std::min(afterFirst, 10));
  EXPECT_LE(firstFlown.size(), 10u);
  EXPECT_GE(firstFlown.size(), 2u);
  const std::vector<int> firstCount(counted.begin(), std::find(counted.begin(), counted.end(), afterFirst) + 1);
  EXPECT_EQ(firstCount.front(), 0);
  EXPECT_EQ(firstCount.back(), afterFirst);
  EXPECT_GT(firstCount.size(), 5u) << "the counter counts up, it does not jump";
  EXPECT_TRUE(std::is_sorted(firstCount.begin(), firstCount.end()));
  const long coinsMade = coinObjects();
  EXPECT_EQ(coinsMade, static_cast<long>(firstFlown.size()));

  EXPECT_EQ(counterCanvas->SortOrder(), counterOrder) << "back in its place once the window closed";

  // The second win: the same coins again from the pool, none made anew.
  EXPECT_EQ(reward->LastLevel(), first + 2);
  const int secondReward = reward->RewardFor(first + 2, reward->LastStars());
  EXPECT_GT(secondReward, afterFirst) << "later levels pay more";
  EXPECT_EQ(Currency::GetValue(*runtime, CurrencyType::Coins), afterFirst + secondReward);
  flown.clear();
  for (int frame = 0; frame < 600 && label->Shown() != afterFirst + secondReward; ++frame) {
    watch();
    Frames(1);
  }
  EXPECT_EQ(text->GetText(), std::to_string(afterFirst + secondReward));
  EXPECT_EQ(label->Held(), 0);
  EXPECT_FALSE(flown.empty());
  for (Engine::SceneObject* coin : flown) EXPECT_EQ(firstFlown.count(coin), 1u) << "a coin made for the second win";
  EXPECT_EQ(coinObjects(), coinsMade);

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

  // The win window shows what the second level paid and its stars.
  auto* line = Engine::SceneManager::FindFirst<LevelRewardView>();
  ASSERT_NE(line, nullptr) << "the win window is open";
  EXPECT_EQ(line->GetComponent<Engine::Ui::Text>()->GetText(), "+" + std::to_string(secondReward));
  auto* stars = Engine::SceneManager::FindFirst<LevelStarsView>();
  ASSERT_NE(stars, nullptr);
  EXPECT_EQ(stars->Shown(), reward->LastStars());
}

TEST_F(LevelRewardTest, TheCampaignCompleteWindowBringsTheLastPatientsCoins) {
  const auto campaign = Engine::Assets::Load<Levels>("levels/Levels.json");
  ASSERT_NE(campaign, nullptr);
  Autoplay::ScriptedPlayer* playing = PlayFrom(static_cast<int>(campaign->Patiens.size()) - 1, 1);
  ASSERT_NE(playing, nullptr);
  Autoplay::ScriptedPlayer& player = *playing;
  auto* reward = Engine::SceneManager::FindFirst<LevelReward>();
  ASSERT_NE(reward, nullptr);
  ASSERT_TRUE(RunUntil(player, [&] { return player.AllDone(); }));
  CoinFlight* flight = nullptr;
  for (int frame = 0; frame < 200 && (flight == nullptr || flight->Sent() == 0); ++frame) {
    Frames(1);
    flight = Engine::SceneManager::FindFirst<CoinFlight>();
  }
  ASSERT_NE(flight, nullptr);
  EXPECT_NE(flight->Owner().Find("Panel/Total Stars"), nullptr) << "the campaign complete window";
  EXPECT_EQ(flight->Sent(), std::min(reward->LastReward(), 10));
  for (int frame = 0; frame < 200 && flight->IsFlying(); ++frame) Frames(1);
  Frames(30);
  EXPECT_EQ(reward->Counter()->Shown(), Currency::GetValue(*runtime, CurrencyType::Coins));
}

TEST_F(LevelRewardTest, EveryEndWindowBringsTheCoinsAndNoneAreLeftHeldForTheNextPatient) {
  // The first patient unlocks an item: its new-item window brings the coins as the win window does.
  Autoplay::ScriptedPlayer* playing = PlayFrom(0, 2);
  ASSERT_NE(playing, nullptr);
  Autoplay::ScriptedPlayer& player = *playing;
  auto* reward = Engine::SceneManager::FindFirst<LevelReward>();
  ASSERT_NE(reward, nullptr);
  CurrencyView* label = reward->Counter();
  ASSERT_NE(label, nullptr);
  ASSERT_TRUE(RunUntil(player, [&] { return player.LevelsCompleted() >= 1; }));
  const int first = reward->LastReward();
  EXPECT_EQ(label->Held(), first);
  CoinFlight* flight = nullptr;
  ASSERT_TRUE(RunUntil(player, [&] {
    flight = Engine::SceneManager::FindFirst<CoinFlight>();
    return flight != nullptr && flight->IsFlying();
  }));
  EXPECT_NE(flight->Owner().Find("Panel/Picture"), nullptr) << "the new-item window";
  EXPECT_EQ(label->Held(), first) << "taken over by the flight";
  // Coins paid with no window to bring them (held far longer than any window stays open) land
  // when the next patient starts at the latest.
  label->Hold(7, 100);
  Currency::IncreaseValue(*runtime, CurrencyType::Coins, 7);
  ASSERT_TRUE(RunUntil(player, [&] { return player.LevelsCompleted() >= 2; }));
  EXPECT_EQ(label->Held(), reward->LastReward()) << "only the second patient's coins are held";
  EXPECT_EQ(Currency::GetValue(*runtime, CurrencyType::Coins), first + 7 + reward->LastReward());
}

TEST_F(LevelRewardTest, TheWinWindowsStarsComeInOneByOneAndClosingItLandsTheCoinsAtOnce) {
  Autoplay::ScriptedPlayer* playing = PlayFrom(FirstOfTwoWins(), 1);
  ASSERT_NE(playing, nullptr);
  Autoplay::ScriptedPlayer& player = *playing;
  auto* reward = Engine::SceneManager::FindFirst<LevelReward>();
  ASSERT_NE(reward, nullptr);
  ASSERT_TRUE(RunUntil(player, [&] { return player.AllDone(); }));
  LevelStarsView* stars = nullptr;
  for (int frame = 0; frame < 120 && stars == nullptr; ++frame) {
    Frames(1);
    stars = Engine::SceneManager::FindFirst<LevelStarsView>();
  }
  ASSERT_NE(stars, nullptr) << "the win window opens after its delay";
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

  // Closed while its coins are still flying: they go back to the pool and the counter still
  // ends at the balance, which was saved all along.
  auto* flight = Engine::SceneManager::FindFirst<CoinFlight>();
  ASSERT_NE(flight, nullptr);
  ASSERT_TRUE(flight->IsFlying());
  const std::vector<Engine::SceneObject*> flying = flight->Flying();
  ASSERT_FALSE(flying.empty());
  flight->Owner().SetActive(false);
  EXPECT_FALSE(flight->IsFlying());
  for (const Engine::SceneObject* coin : flying) EXPECT_FALSE(coin->ActiveSelf());
  auto* label = reward->Counter();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Held(), 0);
  Frames(60);
  EXPECT_EQ(label->Shown(), Currency::GetValue(*runtime, CurrencyType::Coins));
  EXPECT_EQ(Currency::GetValue(*runtime, CurrencyType::Coins), reward->LastReward());
}

}  // namespace
