#include "engine/authoring/AssetCache.h"
#include "game/flow/Levels.h"
#include "game/flow/UnlockSchedule.h"
#include "game/flow/UnlockSequence.h"
#include "tests/game/operations/OperationTestSupport.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace GameTesting {
namespace {

class UnlockScheduleTest : public OperationTest {
 protected:
  std::shared_ptr<Levels> Campaign() {
    return runtime->Service<Engine::AssetCache>().Load<Levels>("levels/Levels.json");
  }
  std::shared_ptr<UnlockSequence> Sequence() {
    return runtime->Service<Engine::AssetCache>().Load<UnlockSequence>("levels/UnlockSequence.json");
  }
  // The problems of `sequence` against `levels`, as "rule: object".
  static std::vector<std::string> Problems(const Levels& levels, const UnlockSequence& sequence) {
    std::vector<std::string> found;
    for (const LevelProblem& problem : UnlockSchedule::Check(levels, sequence, "test.json"))
      found.push_back(problem.Rule + ": " + problem.Object);
    return found;
  }
};

// The campaign's own unlocks: something new every few patients up to the last, each instrument
// just before the patient that first needs it.
TEST_F(UnlockScheduleTest, TheCampaignUnlocksSomethingEveryFewPatientsToTheLast) {
  std::shared_ptr<Levels> levels = Campaign();
  std::shared_ptr<UnlockSequence> sequence = Sequence();
  ASSERT_NE(levels, nullptr);
  ASSERT_NE(sequence, nullptr);
  for (const LevelProblem& problem : UnlockSchedule::Check(*levels, *sequence, "levels/UnlockSequence.json"))
    ADD_FAILURE() << problem.ToString();
  int last = 0;
  for (const ItemUnlock& unlock : sequence->Unlocks) last = std::max(last, unlock.Level);
  EXPECT_GT(last, 35) << "the unlocks reach into the campaign's last part";
}

// The check reads the real level list: the campaign's unlocks moved, thinned out or cut short
// each break a rule, and say which.
TEST_F(UnlockScheduleTest, UnlocksOutOfStepWithTheLevelListAreFound) {
  std::shared_ptr<Levels> levels = Campaign();
  ASSERT_NE(levels, nullptr);
  const int count = static_cast<int>(levels->Patiens.size());
  std::shared_ptr<UnlockSequence> real = Sequence();
  ASSERT_NE(real, nullptr);
  ASSERT_TRUE(Problems(*levels, *real).empty()) << "the campaign as it is keeps the rules";
  ASSERT_FALSE(real->Unlocks.empty());
  ASSERT_EQ(real->Unlocks.front().Kind, UnlockKind::Instrument);

  struct Case {
    const char* What;
    std::function<void(std::vector<ItemUnlock>&)> Change;
    const char* Rule;
  };
  const std::vector<Case> cases = {
      {"every unlock after patient 12 dropped",
       [](std::vector<ItemUnlock>& u) {
         u.erase(std::remove_if(u.begin(), u.end(), [](const ItemUnlock& e) { return e.Level > 12; }), u.end());
       },
       "unlock gap"},
      {"the first instrument unlocked a patient late", [](std::vector<ItemUnlock>& u) { ++u.front().Level; },
       "instrument unlock"},
      {"the first instrument's unlock left out", [](std::vector<ItemUnlock>& u) { u.erase(u.begin()); },
       "instrument unlock"},
      {"an unlock past the last patient", [count](std::vector<ItemUnlock>& u) { u.back().Level = count + 1; },
       "unlock entry"},
      {"an instrument's unlock without what it does", [](std::vector<ItemUnlock>& u) { u.front().Description.clear(); },
       "unlock entry"},
      {"a cosmetic without its shop item",
       [](std::vector<ItemUnlock>& u) {
         u.back().Kind = UnlockKind::Cosmetic;
         u.back().Sellable.clear();
       },
       "unlock entry"},
  };
  for (const Case& c : cases) {
    UnlockSequence changed;
    changed.Unlocks = real->Unlocks;
    c.Change(changed.Unlocks);
    const std::vector<std::string> found = Problems(*levels, changed);
    bool hit = false;
    for (const std::string& problem : found) hit = hit || problem.rfind(c.Rule, 0) == 0;
    EXPECT_TRUE(hit) << c.What << ": expected a \"" << c.Rule << "\" problem, got " << testing::PrintToString(found);
  }
}

// The stretches are counted from the first patient to the last: five quiet patients are allowed,
// six are not, at the start, between unlocks and at the end.
TEST_F(UnlockScheduleTest, AStretchOfMoreThanFivePatientsWithoutAnUnlockIsAProblem) {
  auto levels = std::make_shared<Levels>();
  std::shared_ptr<Levels> campaign = Campaign();
  ASSERT_NE(campaign, nullptr);
  ASSERT_FALSE(campaign->Patiens.empty());
  // Twenty copies of the first patient: nothing new to unlock, so only the cosmetics count.
  levels->Patiens.assign(20, campaign->Patiens.front());
  auto picture = Engine::Assets::Load<Engine::Sprite>("art/ui/star.svg");
  auto cosmetics = [&](const std::vector<int>& at) {
    UnlockSequence sequence;
    for (int level : at) {
      ItemUnlock& unlock = sequence.Unlocks.emplace_back();
      unlock.Level = level;
      unlock.Kind = UnlockKind::Cosmetic;
      unlock.Name = "Gloves";
      unlock.Icon = picture;
      unlock.Sellable = "gloves";
    }
    return sequence;
  };
  struct Case {
    std::vector<int> At;
    std::vector<std::string> Problems;
  };
  const std::vector<Case> cases = {
      {{6, 12, 18}, {}},
      {{5, 10, 15, 20}, {}},
      {{7, 12, 18}, {"unlock gap: patients 1 to 6"}},
      {{6, 13, 18}, {"unlock gap: patients 7 to 12"}},
      {{6, 12, 14}, {"unlock gap: patients 15 to 20"}},
      {{}, {"unlock gap: patients 1 to 20"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "unlocks at " << testing::PrintToString(c.At));
    EXPECT_EQ(Problems(*levels, cosmetics(c.At)), c.Problems);
  }
}

}  // namespace
}  // namespace GameTesting
