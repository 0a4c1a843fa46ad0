// Balances: saturating changes, what is saved and announced, and the label that shows a balance.
#include "engine/authoring/AssetCache.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Files.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/save/GameSaver.h"
#include "game/ui/Currency.h"
#include "game/ui/CurrencyView.h"
#include "tests/common/SaveFile.h"
#include "tests/common/TestRuntime.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Engine::Color;

// Fixture for balances and their labels. Each test saves into its own temporary folder and loads
// its views as small authored scenes, so a view is created and hooked up as it would be from a
// scene file.
class CurrencyTest : public Engine::Testing::RuntimeTest {
 protected:
  // Points the data folder at the temporary one before a test touches a balance; the tests that
  // read "/Prog/SData.json" look below this same folder.
  CurrencyTest() {
    RegisterGameAndEngineTypes();
    runtime->DataDir = dir.Path();
  }

  // Takes a scene text with exactly one root and moves that root into the active scene, which owns
  // it from then on. The returned reference ends with the object.
  Engine::SceneObject& Add(std::string_view json) {
    auto roots = Engine::SceneLoader::LoadText(json, "test.json", Engine::TypeRegistry::Global(),
                                               &runtime->Service<Engine::AssetCache>());
    EXPECT_EQ(roots.size(), 1u);
    return ActiveScene().AddRoot(std::move(roots.front()));
  }

  // A coin label with a 0.5 s pop tween (a view without the tween when `withTween` is false).
  CurrencyView& AddView(bool withTween = true, std::string_view format = "{0}", float countDuration = 0) {
    std::string json = R"({"objects": [{"id": "coins", "name": "Coins", "components": [
      {"type": "RectTransform", "_sizeDelta": [200, 80]},
      {"type": "Text", "_text": "", "_color": [0.2, 0.4, 0.6, 1]},
      {"type": "ScaleTween", "_startScale": [1, 1, 1], "_endScale": [1.2, 1.2, 1], "_duration": 0.5},
      {"type": "CurrencyView", "_type": "Coins", "_str": ")";
    // The format goes into the JSON text as it is, so a quote or backslash in it would have to be
    // escaped by the caller.
    json += format;
    json += '"';
    // The reference names the ScaleTween on the same object. The tween component is there either
    // way; without this field the view just does not know it.
    if (withTween) json += R"(, "_tween": "#coins:ScaleTween")";
    json += R"(, "_countDuration": )" + std::to_string(countDuration);
    json += "}]}]}";
    return *Add(json).GetComponent<CurrencyView>();
  }

  static std::string TextOf(CurrencyView& view) { return view.GetComponent<Engine::Ui::Text>()->GetText(); }
  static Color ColorOf(CurrencyView& view) { return view.GetComponent<Engine::Ui::Text>()->GetColor(); }

  // Must equal the "_color" that AddView writes, since tests compare against it to tell that a
  // label is not flashing.
  static constexpr Color LABEL{0.2f, 0.4f, 0.6f, 1};
  static constexpr Color RED{1, 0, 0, 1};

  Engine::Testing::TempDir dir;
};

enum class Change { Set, Increase, Decrease };

// One row of the table below: set Start, apply How with Count, expect Expected.
struct ChangeCase {
  const char* Name;
  int Start;
  Change How;
  int Count;
  int Expected;
};

// The rows sit on the edges of int. INT_MAX - 5 plus 10 would be 5 too high and stops at INT_MAX;
// 0 minus INT_MIN would be 2^31, one more than an int holds, and stops there too. INT_MIN plus
// INT_MAX is exactly -1 and needs no clamping.
TEST_F(CurrencyTest, ChangesSaturateAtTheEndsOfTheStoredRangeAndMayGoNegative) {
  const std::vector<ChangeCase> cases = {
      {"plain increase", 100, Change::Increase, 25, 125},
      {"increase past the top stops there", INT_MAX - 5, Change::Increase, 10, INT_MAX},
      {"the largest increase from the top", INT_MAX, Change::Increase, INT_MAX, INT_MAX},
      {"decrease below zero is kept", 5, Change::Decrease, 10, -5},
      {"decrease past the bottom stops there", INT_MIN + 5, Change::Decrease, 10, INT_MIN},
      {"a negative increase is a decrease", 0, Change::Increase, INT_MIN, INT_MIN},
      {"decreasing by the smallest int adds", 0, Change::Decrease, INT_MIN, INT_MAX},
      {"from the bottom back up", INT_MIN, Change::Increase, INT_MAX, -1},
      {"set stores as given", 7, Change::Set, -300, -300},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Gives each row its own start, so no row depends on the result of the one before.
    Currency::SetValue(*runtime, CurrencyType::Coins, c.Start);
    switch (c.How) {
      case Change::Set:
        Currency::SetValue(*runtime, CurrencyType::Coins, c.Count);
        break;
      case Change::Increase:
        Currency::IncreaseValue(*runtime, CurrencyType::Coins, c.Count);
        break;
      case Change::Decrease:
        Currency::DecreaseValue(*runtime, CurrencyType::Coins, c.Count);
        break;
    }
    EXPECT_EQ(Currency::GetValue(*runtime, CurrencyType::Coins), c.Expected);
    // The getter and the saved record have to agree, also after a clamped change.
    EXPECT_EQ(GameSaver::Of(*runtime).GetCurrencyData(CurrencyType::Coins).Value, c.Expected);
  }
}

TEST_F(CurrencyTest, AChangeIsSavedBeforeItIsAnnounced) {
  std::vector<std::string> seen;
  Currency::onValueChange.Add([&](CurrencyType type) {
    // Reading the file inside the listener is what proves the order. Read after the call, it would
    // look the same even if saving came last.
    EXPECT_EQ(type, CurrencyType::Coins);
    // The file on disc already holds the new balance when listeners hear of it.
    seen.push_back(Engine::Testing::ReadSaveText(dir.Path() + "/Prog/SData.json"));
  });
  Currency::SetValue(*runtime, CurrencyType::Coins, 5);
  Currency::DecreaseValue(*runtime, CurrencyType::Coins, 10);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0].find(R"("Value":5)"), std::string::npos) << seen[0];
  // 5 minus 10: the negative balance is written as it is, not raised to zero.
  EXPECT_NE(seen[1].find(R"("Value":-5)"), std::string::npos) << seen[1];
}

TEST_F(CurrencyTest, NotEnoughCurrencyOnlyAnnounces) {
  // Set before the listeners are added, so this change does not count towards "changes".
  Currency::SetValue(*runtime, CurrencyType::Coins, 40);
  int changes = 0;
  int shortOf = 0;
  Currency::onValueChange.Add([&](CurrencyType) { ++changes; });
  Currency::onNotEnoughCurrency.Add([&](CurrencyType type) {
    EXPECT_EQ(type, CurrencyType::Coins);
    ++shortOf;
  });
  Currency::NotEnoughCurrency(*runtime, CurrencyType::Coins);
  EXPECT_EQ(shortOf, 1);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(Currency::GetValue(*runtime, CurrencyType::Coins), 40);
}

TEST_F(CurrencyTest, TheViewShowsTheBalanceThroughItsFormatAndFollowsItsOwnCurrency) {
  // The balance exists before the views do, so the first check covers what a view shows on
  // creation, without any change being announced.
  Currency::SetValue(*runtime, CurrencyType::Coins, 1250);
  CurrencyView& plain = AddView();
  CurrencyView& worded = AddView(true, "Coins: {0}!");
  EXPECT_EQ(TextOf(plain), "1250");
  EXPECT_EQ(TextOf(worded), "Coins: 1250!");

  // 1250 - 1255 = -5, so both formats are also tried with a minus sign.
  Currency::DecreaseValue(*runtime, CurrencyType::Coins, 1255);
  EXPECT_EQ(TextOf(plain), "-5");
  EXPECT_EQ(TextOf(worded), "Coins: -5!");
  auto* tween = plain.GetComponent<DarirUreDuvideder::Tweens::AbstractTween>();
  EXPECT_FALSE(tween->IsCompleted()) << "a change pops the tween";
  EXPECT_EQ(ColorOf(plain), LABEL) << "a change is no lack of money";

  // Another currency (a kind a newer save could hold) leaves the view alone.
  Frames(60);
  // The pop of the change above must be over, or the later check that nothing popped would prove
  // nothing.
  ASSERT_TRUE(tween->IsCompleted());
  // Written straight into the record, which announces nothing; the events are then raised by hand.
  // A view that ignored the currency type would show 99 here.
  GameSaver::Of(*runtime).GetCurrencyData(static_cast<CurrencyType>(1)).Value = 99;
  Currency::onValueChange.Raise(static_cast<CurrencyType>(1));
  Currency::onNotEnoughCurrency.Raise(static_cast<CurrencyType>(1));
  EXPECT_EQ(TextOf(plain), "-5");
  EXPECT_TRUE(tween->IsCompleted());
  EXPECT_FALSE(plain.IsFlashing());
}

TEST_F(CurrencyTest, AFormatThatDoesNotReadIsShownAsItIs) {
  // Announced up front because the unreadable format is expected to log errors. Only the balance
  // is given to the format, as {0}, so {1} has nothing to stand for.
  ExpectErrors();
  Currency::SetValue(*runtime, CurrencyType::Coins, 3);
  CurrencyView& view = AddView(true, "{1} coins");
  EXPECT_EQ(TextOf(view), "{1} coins");
}

TEST_F(CurrencyTest, AnInactiveViewMissesChangesAndCatchesUpOnActivation) {
  Currency::SetValue(*runtime, CurrencyType::Coins, 10);
  CurrencyView& view = AddView();
  view.Owner().SetActive(false);
  Currency::IncreaseValue(*runtime, CurrencyType::Coins, 15);
  // Still the old 10, although the balance is already 25; activation reads the balance afresh
  // instead of replaying the missed change.
  EXPECT_EQ(TextOf(view), "10");
  view.Owner().SetActive(true);
  EXPECT_EQ(TextOf(view), "25");

  // A destroyed view hears nothing more (it unsubscribed on its way out).
  const std::size_t listeners = Currency::onValueChange.Count();
  Engine::SceneObject::Destroy(&view.Owner());
  Frames(1);
  EXPECT_EQ(Currency::onValueChange.Count(), listeners - 1);
  Currency::IncreaseValue(*runtime, CurrencyType::Coins, 1);
  Currency::NotEnoughCurrency(*runtime, CurrencyType::Coins);
  // 25 + 1: changes work on without a view to show them.
  EXPECT_EQ(Currency::GetValue(*runtime, CurrencyType::Coins), 26);
}

TEST_F(CurrencyTest, TheLabelFlashesRedOnlyWhenThePlayerIsShortForTheTweensDurationInRealTime) {
  CurrencyView& view = AddView();
  // A rise pops the tween but must leave the colour alone, so pop and flash are told apart here.
  Currency::IncreaseValue(*runtime, CurrencyType::Coins, 10);
  Frames(5);
  EXPECT_EQ(ColorOf(view), LABEL);
  EXPECT_FALSE(view.IsFlashing());

  // Paused game: the flash runs on real time all the same.
  Engine::Time::SetTimeScale(0);
  Currency::NotEnoughCurrency(*runtime, CurrencyType::Coins);
  EXPECT_EQ(ColorOf(view), RED);
  EXPECT_TRUE(view.IsFlashing());
  // 0.3 s is less than the tween's 0.5 s, so the flash is still on.
  Step(0.3);
  EXPECT_EQ(ColorOf(view), RED);

  // A second lack of money restarts the wait: still red 0.3 s later, when the first would be over.
  Currency::NotEnoughCurrency(*runtime, CurrencyType::Coins);
  // Now 0.6 s after the first shortage but only 0.3 s after the second.
  Step(0.3);
  EXPECT_EQ(ColorOf(view), RED);
  // 0.55 s after the second shortage, just past the 0.5 s, and the label's own colour is back.
  Step(0.25);
  EXPECT_EQ(ColorOf(view), LABEL);
  EXPECT_FALSE(view.IsFlashing());
}

// The flash takes its length from the tween, so a view without one has nothing to time it by and
// keeps its colour.
TEST_F(CurrencyTest, AViewWithoutATweenNeverFlashes) {
  CurrencyView& view = AddView(false);
  Currency::NotEnoughCurrency(*runtime, CurrencyType::Coins);
  EXPECT_EQ(ColorOf(view), LABEL);
  EXPECT_FALSE(view.IsFlashing());
  Currency::IncreaseValue(*runtime, CurrencyType::Coins, 3);
  EXPECT_EQ(TextOf(view), "3") << "it still shows the balance";
}

TEST_F(CurrencyTest, AFlashCutShortByDeactivationStartsOverInTheLabelsColour) {
  CurrencyView& view = AddView();
  Currency::NotEnoughCurrency(*runtime, CurrencyType::Coins);
  ASSERT_EQ(ColorOf(view), RED);
  view.Owner().SetActive(false);
  // Twice the length of the flash passes while the view is inactive; on return it must neither be
  // red nor resume the flash.
  Step(1.0);
  view.Owner().SetActive(true);
  EXPECT_EQ(ColorOf(view), LABEL);
  EXPECT_FALSE(view.IsFlashing());
}

// The count lasts 1 s here. Only a rise is counted; a fall is shown at once, so the label does not
// claim more than the player has left.
TEST_F(CurrencyTest, ACountingLabelCountsUpToARiseOverItsDurationAndShowsAFallAtOnce) {
  Currency::SetValue(*runtime, CurrencyType::Coins, 100);
  CurrencyView& view = AddView(true, "{0}", 1);
  EXPECT_EQ(TextOf(view), "100");
  Currency::IncreaseValue(*runtime, CurrencyType::Coins, 60);
  EXPECT_EQ(TextOf(view), "100") << "it counts, it does not jump";
  // Begins with the number on show and grows only when that number changes, so its size tells how
  // many different steps the count took.
  std::vector<int> seen{view.Shown()};
  for (int frame = 0; frame < 90; ++frame) {
    Frames(1);
    if (seen.back() != view.Shown()) seen.push_back(view.Shown());
  }
  EXPECT_EQ(seen.back(), 160);
  EXPECT_EQ(TextOf(view), "160");
  EXPECT_GT(seen.size(), 20u) << "a number for nearly every frame of the second";
  // Sorted means the number never ran backwards on its way from 100 to 160.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

  // A rise during a count goes on from where the number is.
  Currency::IncreaseValue(*runtime, CurrencyType::Coins, 40);
  Frames(30);
  EXPECT_GT(view.Shown(), 160);
  EXPECT_LT(view.Shown(), 200);
  // The target moves from 200 to 210 in the middle of the count; the 70 frames that follow leave
  // room for a whole new count.
  Currency::IncreaseValue(*runtime, CurrencyType::Coins, 10);
  Frames(70);
  EXPECT_EQ(TextOf(view), "210");

  // A price paid shows at once, also in the middle of a count.
  Currency::IncreaseValue(*runtime, CurrencyType::Coins, 100);
  Frames(10);
  // 210 + 100 - 250 = 60, below any number the count could have reached. The check after 70 more
  // frames shows that the broken-off count does not go on.
  Currency::DecreaseValue(*runtime, CurrencyType::Coins, 250);
  EXPECT_EQ(TextOf(view), "60");
  Frames(70);
  EXPECT_EQ(TextOf(view), "60");

  // Deactivated in the middle of a count, it shows the balance when it comes back.
  Currency::IncreaseValue(*runtime, CurrencyType::Coins, 40);
  Frames(10);
  view.Owner().SetActive(false);
  view.Owner().SetActive(true);
  // 60 + 40 = 100: the rest of the count is skipped, not resumed.
  EXPECT_EQ(TextOf(view), "100");
}

// The label shows the balance less the held coins. Held coins leave that hold in two ways: by
// themselves after the given time, or, once taken over, through Land.
TEST_F(CurrencyTest, HeldCoinsAreSavedAtOnceAndStayOutOfTheNumberUntilTheyLand) {
  Currency::SetValue(*runtime, CurrencyType::Coins, 100);
  CurrencyView& view = AddView(true, "{0}", 0.5f);
  auto* tween = view.GetComponent<DarirUreDuvideder::Tweens::AbstractTween>();
  Frames(60);
  ASSERT_TRUE(tween->IsCompleted());

  // Held, then paid: saved, but the number stays and nothing pops.
  view.Hold(40, 2);
  Currency::IncreaseValue(*runtime, CurrencyType::Coins, 40);
  EXPECT_EQ(Currency::GetValue(*runtime, CurrencyType::Coins), 140);
  EXPECT_NE(Engine::Testing::ReadSaveText(dir.Path() + "/Prog/SData.json").find(R"("Value":140)"), std::string::npos);
  EXPECT_EQ(TextOf(view), "100");
  EXPECT_EQ(view.Held(), 40);
  EXPECT_TRUE(tween->IsCompleted());
  // Nobody takes them over: after their time they land by themselves and the number counts up.
  Frames(110);
  EXPECT_EQ(TextOf(view), "100");
  // These ten frames bring the wait to 120, the 2 s of the hold. The 40 after them cover the count
  // of 0.5 s.
  Frames(10);
  EXPECT_EQ(view.Held(), 0);
  Frames(40);
  EXPECT_EQ(TextOf(view), "140");

  // Taken over, they wait for their taker, who lands them in parts.
  view.Hold(30, 0.5f);
  Currency::IncreaseValue(*runtime, CurrencyType::Coins, 30);
  // Taking over returns the amount and stops the timer, but the coins stay held: 170 - 30 still
  // shows 140.
  EXPECT_EQ(view.TakeHeld(), 30);
  Frames(120);
  EXPECT_EQ(TextOf(view), "140") << "no longer landing by themselves";
  // 12 of 30 land and 18 stay held, so the label counts to 170 - 18 = 152.
  view.Land(12);
  EXPECT_FALSE(tween->IsCompleted()) << "a landing pops the label";
  Frames(40);
  EXPECT_EQ(TextOf(view), "152");
  view.Land(100);  // more than held: only the held ones land
  Frames(40);
  EXPECT_EQ(TextOf(view), "170");
  EXPECT_EQ(view.Held(), 0);
  // Neither call may change anything: landing with nothing held must not lift the number above the
  // balance, and a negative hold must not count as coins to add.
  view.Land(5);
  view.Hold(-5, 1);
  Frames(40);
  EXPECT_EQ(TextOf(view), "170") << "nothing held, nothing to land";
  EXPECT_EQ(Currency::GetValue(*runtime, CurrencyType::Coins), 170);
}

}  // namespace
