#include "engine/authoring/AssetCache.h"
#include "game/flow/Levels.h"
#include "game/flow/UnlockSchedule.h"
#include "game/flow/UnlockSequence.h"
#include "game/shop/CosmeticCatalog.h"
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
  // Every cosmetic of the shop is announced, once it is on sale and not before.
  ASSERT_NE(sequence->Cosmetics, nullptr);
  for (const CosmeticItem& item : sequence->Cosmetics->Items) {
    if (item.IsStandard()) continue;
    const auto found = std::find_if(sequence->Unlocks.begin(), sequence->Unlocks.end(),
                                    [&](const ItemUnlock& unlock) { return unlock.Sellable == item.Id; });
    ASSERT_NE(found, sequence->Unlocks.end()) << item.Id;
    EXPECT_GE(found->Level + 1, item.UnlockLevel) << item.Id;
    EXPECT_EQ(found->Name, item.Name);
    EXPECT_EQ(found->Tint, item.Color) << item.Id << ": the picture in the item's colour";
  }
}

// A cosmetic is announced as the patient before its first day on sale is treated; when that
// patient already unlocks something, at the next one that unlocks nothing.
TEST_F(UnlockScheduleTest, ACosmeticWhosePatientIsTakenIsAnnouncedAtTheNextFreeOne) {
  auto catalog = std::make_shared<CosmeticCatalog>();
  auto picture = Engine::Assets::Load<Engine::Sprite>("art/ui/star.svg");
  auto item = [&](const char* id, int price, int unlockLevel) {
    CosmeticItem& made = catalog->Items.emplace_back();
    made.Id = id;
    made.Name = id;
    made.Price = price;
    made.UnlockLevel = unlockLevel;
    made.Color = Engine::Color{0.2f, 0.4f, 0.6f, 1};
    made.Icon = picture;
  };
  item("standard", 0, 1);
  item("early", 10, 2);    // patient 1: free
  item("blocked", 20, 3);  // patient 2: the instrument's, so 3
  item("pushed", 30, 4);   // patient 3: taken by the one before, so 4
  item("later", 40, 9);    // patient 8: free
  UnlockSequence sequence;
  sequence.Cosmetics = catalog;
  ItemUnlock& instrument = sequence.Unlocks.emplace_back();
  instrument.Level = 2;
  instrument.Name = "Tweezers";
  instrument.Icon = picture;
  sequence.OnLoaded();
  std::vector<std::string> order;
  for (int index = 0; index < 9; ++index) {
    const ItemUnlock* unlock = sequence.UnlockAt(index);
    order.push_back(unlock == nullptr ? "-" : unlock->Name);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"early", "Tweezers", "blocked", "pushed", "-", "-", "-", "later", "-"}));
  EXPECT_EQ(sequence.UnlockAt(0)->Kind, UnlockKind::Cosmetic);
  EXPECT_EQ(sequence.UnlockAt(0)->Tint, (Engine::Color{0.2f, 0.4f, 0.6f, 1}));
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
      {"an instrument unlocked past the last patient",
       [count](std::vector<ItemUnlock>& u) {
         std::find_if(u.rbegin(), u.rend(), [](const ItemUnlock& e) {
           return e.Kind == UnlockKind::Instrument;
         })->Level = count + 1;
       },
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
