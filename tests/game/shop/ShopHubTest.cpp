// The shop in the game hub as a player meets it: opened from the hub's button, an item bought and
// worn through the shop's buttons, and what is worn drawn on the level's hands, sleeves,
// instruments and room.
#include "engine/authoring/AssetCache.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/core/Files.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/di/ProjectContext.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdk/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/operations/IdleHint.h"
#include "game/operations/Instrument.h"
#include "game/operations/Operation.h"
#include "game/operations/OperationsManager.h"
#include "game/save/GameSaver.h"
#include "game/shop/CosmeticsDresser.h"
#include "game/shop/ShopWindow.h"
#include "game/ui/Currency.h"
#include "tests/common/SaveFile.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Plays the shop through the real hub scene and checks what the player sees, what the save holds
// and how the level is drawn. A test seeds the save, calls OpenHub, then finds buttons and texts
// by object name and raises click events on them. Saved items and worn cosmetics must be in place
// before OpenHub, because the hub and the shop take their opening state from them; OpenHub itself
// overwrites the patient and the coins. Frames are counted at sixty to the second, and each helper
// runs enough of them for its own effect to settle.
class ShopHubTest : public Engine::Testing::RuntimeTest {
 protected:
  ShopHubTest() { RegisterGameAndEngineTypes(); }

  // The hub at one-based patient `patient` with `coins`, its start window shown.
  void OpenHub(int patient, int coins) {
    // The save counts patients from zero, so patient 5 is stored as index 4. Patient and coins are
    // written before the scene loads, so the hub's windows open on them.
    Saves().Save().LevelProgress.LevelIndex = patient - 1;
    Currency::SetValue(*runtime, CurrencyType::Coins, coins);
    // Must come before LoadSceneNow, which needs a way to turn the name "GameHub" into a scene.
    // The project context fetched next is wanted only for being there, so its result is dropped.
    Engine::InstallSceneLoader(*runtime);
    (void)runtime->Service<Engine::Di::ProjectContext>();
    // A failed ASSERT leaves only this helper; the calling test runs on, and its own checks then
    // fail as well.
    ASSERT_TRUE(runtime->LoadSceneNow("GameHub"));
    Frames(3);
  }

  GameSaver& Saves() { return GameSaver::Of(*runtime); }

  // The active button on an object of that name (null when none shows).
  static Engine::Ui::Button* ButtonNamed(std::string_view name) {
    // Null doubles as "not shown": tests use it to check hidden windows and page buttons. If
    // several buttons share a name, the first one found wins.
    std::vector<Engine::Ui::Button*> buttons;
    Engine::SceneManager::FindAll(buttons);
    for (Engine::Ui::Button* button : buttons)
      if (button->Owner().Name() == name) return button;
    return nullptr;
  }
  // Raises the click event itself, with no pointer and no look at Interactable(), so a test that
  // cares whether a button is enabled has to ask for that separately.
  void Press(std::string_view name) {
    Engine::Ui::Button* button = ButtonNamed(name);
    ASSERT_NE(button, nullptr) << name << " is not shown";
    button->OnClick.Raise();
    Frames(30);  // half a second: windows open and close in less
  }
  // Null while no shop is open, which is how the tests tell open from closed.
  ShopWindow* Shop() { return Engine::SceneManager::FindFirst<ShopWindow>(); }
  // Selects an item by its catalog id. Cells on other pages are in Cells() too, so the test has to
  // turn to the right page first or the check below fails. One frame is enough here, since no
  // window opens or closes.
  void PressCell(const char* id) {
    ShopWindow* shop = Shop();
    ASSERT_NE(shop, nullptr) << "the shop is not open";
    for (const Engine::Ref<ShopItemCell>& cell : shop->Cells())
      if (cell.Get() != nullptr && cell->Item() != nullptr && cell->Item()->Id == id) {
        ASSERT_TRUE(cell->Owner().ActiveInHierarchy()) << id << " is on a page not shown";
        cell->GetComponent<Engine::Ui::Button>()->OnClick.Raise();
        Frames(1);
        return;
      }
    ADD_FAILURE() << "no cell for " << id;
  }
  std::string TextOf(std::string_view name) {
    std::vector<Engine::Ui::Text*> texts;
    Engine::SceneManager::FindAll(texts);
    for (Engine::Ui::Text* text : texts)
      if (text->Owner().Name() == name) return text->GetText();
    return "<none>";
  }
  // Needs an open shop, as Shop() is used without a null check. An unknown id also returns false,
  // but is reported as a failure, so a mistyped id cannot pass for a hidden cell.
  bool CellShown(std::string_view id) {
    for (const Engine::Ref<ShopItemCell>& cell : Shop()->Cells())
      if (cell.Get() != nullptr && cell->Item() != nullptr && cell->Item()->Id == id)
        return cell->Owner().ActiveInHierarchy();
    ADD_FAILURE() << "no cell for " << id;
    return false;
  }
  // Lets a test read what reached the disk, apart from what the GameSaver holds in memory.
  std::string SavePath() const { return dataDir.Path() + "/Prog/SData.json"; }
};

TEST_F(ShopHubTest, AnItemBoughtThroughTheShopsButtonsIsPaidSavedAndWorn) {
  OpenHub(5, 120);
  ASSERT_EQ(Shop(), nullptr) << "the shop opens on request only";
  Press("Shop Button");
  ASSERT_NE(Shop(), nullptr);
  EXPECT_EQ(ButtonNamed("Shop Button"), nullptr) << "the hub's window makes way for the shop";
  // Something is selected before any cell is pressed, so the action button has a price to show
  // straight away.
  ASSERT_NE(Shop()->Selected(), nullptr);
  EXPECT_EQ(Shop()->Selected()->Id, "gloves-blue") << "the shop opens on the first item for sale";
  EXPECT_EQ(TextOf("Action Text"), "BUY 50");

  PressCell("gloves-purple");  // on sale from patient 12
  EXPECT_EQ(TextOf("Item Status"), "Unlocks at level 12");
  // A locked item keeps the action button on screen but disables it, so ButtonNamed still finds
  // it.
  EXPECT_FALSE(ButtonNamed("Action Button")->Interactable());

  // The press on the purple gloves moved the selection, so the blue ones are chosen again before
  // buying.
  PressCell("gloves-blue");
  Press("Action Button");
  // 120 coins less the price of 50.
  EXPECT_EQ(Currency::GetValue(*runtime, CurrencyType::Coins), 70);
  EXPECT_EQ(TextOf("Action Text"), "IN USE") << "a bought item is put on";
  // Read right after the purchase, with the shop still open: buying must write the save by itself.
  // The searches below match exact text, so they depend on key order and on JSON written without
  // spaces.
  const std::string file = Engine::Testing::ReadSaveText(SavePath());
  EXPECT_NE(file.find(R"({"Id":"gloves-blue","Has":true})"), std::string::npos) << file;
  EXPECT_NE(file.find(R"("Equipped":{"Gloves":"gloves-blue"})"), std::string::npos) << file;
  EXPECT_NE(file.find(R"("Value":70)"), std::string::npos) << file;
  const auto& events = runtime->Service<Engine::Sdk::Analytics>().Events();
  ASSERT_FALSE(events.empty());
  // The spending has to be the last event logged; another one sent after it during the purchase
  // would fail this check.
  const Engine::Sdk::AnalyticsEvent& spent = events.back();
  EXPECT_EQ(spent.Name, "resource");
  // Comparing whole vectors fixes the number and order of the fields as well as their values.
  EXPECT_EQ(
      spent.Fields,
      (std::vector<Engine::Sdk::AnalyticsField>{
          Engine::Sdk::AnalyticsField::Of("flow", "sink"), Engine::Sdk::AnalyticsField::Of("currency", "coins"),
          Engine::Sdk::AnalyticsField::Of("amount", 50.0), Engine::Sdk::AnalyticsField::Of("item", "gloves-blue")}));

  Press("Close Button");
  EXPECT_EQ(Shop(), nullptr) << "closed after its closing animation";
  EXPECT_NE(ButtonNamed("Shop Button"), nullptr) << "the hub's window is back";
}

// The shop button wears a badge while the coins in hand buy something new.
TEST_F(ShopHubTest, TheShopButtonsBadgeShowsWhileSomethingNewIsAffordable) {
  OpenHub(5, 40);  // blue gloves, 50 coins, are the cheapest on sale
  // Finds the button afresh on each call, because the hub's window is hidden while the shop is
  // open. A badge under a hidden button counts as not shown.
  auto badge = [] {
    Engine::Ui::Button* button = ButtonNamed("Shop Button");
    Engine::SceneObject* found = button != nullptr ? button->Owner().Find("Affordable Badge") : nullptr;
    return found != nullptr && found->ActiveInHierarchy();
  };
  EXPECT_FALSE(badge());
  // 40 + 10 is exactly the price, so having just enough counts as affordable. No frame runs before
  // the next check: the badge must follow the change of coins at once.
  Currency::IncreaseValue(*runtime, CurrencyType::Coins, 10);
  EXPECT_TRUE(badge()) << "a patient's pay made the gloves affordable";
  Press("Shop Button");
  PressCell("gloves-blue");
  Press("Action Button");
  Press("Close Button");
  // The gloves took all 50 coins, leaving none.
  EXPECT_FALSE(badge()) << "nothing else is affordable with what is left";
}

TEST_F(ShopHubTest, TooFewCoinsOrASaveThatFailsBuyNothing) {
  ExpectErrors();  // the failed write is logged
  // 60 coins lie between the two prices used here: too few for the scrubs at 75, enough for the
  // gloves at 50. The second purchase can therefore fail only because of the save.
  OpenHub(5, 60);
  Press("Shop Button");
  PressCell("scrubs-navy");  // 75 coins
  Press("Action Button");
  EXPECT_EQ(TextOf("Item Status"), "Not enough coins yet");
  EXPECT_EQ(Currency::GetValue(*runtime, CurrencyType::Coins), 60);

  PressCell("gloves-blue");  // 50 coins
  // Writes fail from here until the call with nullopt. The purchase saves inside Press, so the
  // pair has to enclose it.
  Engine::Files::SimulateWriteFailureAfter(0);
  Press("Action Button");
  Engine::Files::SimulateWriteFailureAfter(std::nullopt);
  EXPECT_EQ(TextOf("Item Status"), "Could not save: nothing was bought");
  EXPECT_EQ(TextOf("Action Text"), "BUY 50") << "still for sale";
  // The coins are whole again after the failed write, so paying and saving succeed or fail
  // together.
  EXPECT_EQ(Currency::GetValue(*runtime, CurrencyType::Coins), 60);
  // Holds both when the item has no record and when its record says Has is false.
  EXPECT_EQ(Saves().FindSellableData("gloves-blue") != nullptr && Saves().FindSellableData("gloves-blue")->Has, false);
  EXPECT_EQ(Engine::Testing::ReadSaveText(SavePath()).find(R"("Has":true)"), std::string::npos);
}

// A category with more items than fit across the panel shows a page of them at a time. Each row
// opens on the page of its first item for sale, its page buttons show only while there is a page
// that way, and nothing shown leaves the panel or covers another.
TEST_F(ShopHubTest, LongRowsShowAPageAtATimeOpenWhereSomethingIsForSaleAndFitThePanel) {
  // Owning these four moves the gloves' first item for sale to the row's last page. No scrubs are
  // owned, so that row opens on its first page, and the two rows together cover both cases.
  Saves().Save().SellableDatas = {SellableData("gloves-blue"), SellableData("gloves-purple"),
                                  SellableData("gloves-black"), SellableData("gloves-pink")};
  // A record alone does not mean the item is owned; Has does.
  for (SellableData& owned : Saves().Save().SellableDatas) owned.Has = true;
  OpenHub(75, 1000);
  Press("Shop Button");
  ASSERT_NE(Shop(), nullptr);
  // With a single page in the row, the checks on page buttons below would prove nothing.
  ASSERT_GT(Shop()->PageCount(0), 1) << "the catalog's rows are longer than a page";
  const struct {
    const char* Id;
    bool Shown;
  } opened[] = {
      {"gloves-white", false}, {"gloves-pink", false},  {"gloves-orange", true}, {"gloves-lime", true},
      {"scrubs-teal", true},   {"scrubs-forest", true}, {"scrubs-plum", false},  {"theatre-marble", false},
  };
  for (const auto& row : opened) EXPECT_EQ(CellShown(row.Id), row.Shown) << row.Id;
  EXPECT_NE(ButtonNamed("Gloves Previous Page"), nullptr);
  EXPECT_EQ(ButtonNamed("Gloves Next Page"), nullptr) << "the gloves show their last page";
  EXPECT_EQ(ButtonNamed("Scrubs Previous Page"), nullptr) << "the scrubs show their first page";

  // Everything shown lies inside the panel, and no two shown things overlap.
  std::vector<Engine::Ui::RectTransform*> shown;
  // Cells on hidden pages are in the list as well; only those on show are compared.
  for (const Engine::Ref<ShopItemCell>& cell : Shop()->Cells())
    if (cell.Get() != nullptr && cell->Owner().ActiveInHierarchy())
      shown.push_back(cell->GetComponent<Engine::Ui::RectTransform>());
  // One page button for each row: the gloves opened on their last page, so theirs leads back, and
  // the other three lead on.
  for (const char* name :
       {"Gloves Previous Page", "Scrubs Next Page", "Instrument finish Next Page", "Theatre Next Page"})
    if (Engine::Ui::Button* button = ButtonNamed(name); button != nullptr)
      shown.push_back(button->GetComponent<Engine::Ui::RectTransform>());
    else
      ADD_FAILURE() << name << " is not shown";
  const Engine::Ui::UiRect panel = Shop()->GetComponent<Engine::Ui::RectTransform>()->CanvasRect();
  // Starting j at i + 1 compares each pair once: three things give 0-1, 0-2 and 1-2.
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const Engine::Ui::UiRect a = shown[i]->CanvasRect();
    EXPECT_TRUE(a.Min.x >= panel.Min.x && a.Min.y >= panel.Min.y && a.Max().x <= panel.Max().x &&
                a.Max().y <= panel.Max().y)
        << shown[i]->Owner().Name() << " leaves the panel";
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      const Engine::Ui::UiRect b = shown[j]->CanvasRect();
      // Strict comparisons let neighbours touch: spans 0 to 10 and 10 to 20 do not overlap, since
      // 10 < 10 is false. The panel check likewise allows a cell to sit right on the edge.
      EXPECT_FALSE(a.Min.x < b.Max().x && b.Min.x < a.Max().x && a.Min.y < b.Max().y && b.Min.y < a.Max().y)
          << shown[i]->Owner().Name() << " covers " << shown[j]->Owner().Name();
    }
  }

  Press("Scrubs Next Page");
  EXPECT_FALSE(CellShown("scrubs-teal"));
  EXPECT_TRUE(CellShown("scrubs-plum"));
  EXPECT_EQ(ButtonNamed("Scrubs Next Page"), nullptr) << "no page past the last";
  EXPECT_NE(ButtonNamed("Scrubs Previous Page"), nullptr);
  // Patient 75 is one short of the 76 this item needs.
  PressCell("scrubs-coral");  // on sale from patient 76
  EXPECT_EQ(TextOf("Item Status"), "Unlocks at level 76");
  PressCell("scrubs-plum");
  Press("Action Button");
  // 1000 coins less 400 for the plum scrubs; the press on the locked coral ones cost nothing.
  EXPECT_EQ(Currency::GetValue(*runtime, CurrencyType::Coins), 600);
  EXPECT_EQ(TextOf("Action Text"), "IN USE");
  Press("Scrubs Previous Page");
  EXPECT_TRUE(CellShown("scrubs-teal"));
  EXPECT_FALSE(CellShown("scrubs-plum"));
}

// What is worn reaches the renderers of a level: the hint hands are tinted in the gloves with a
// sleeve of the scrubs, the instrument an operation makes in the finish, the room in the theatre.
TEST_F(ShopHubTest, WhatIsWornTintsTheLevelsHandsSleevesInstrumentsAndRoom) {
  // Owned and worn items are written straight into the save, so no coins or shop visits are
  // needed.
  Saves().Save().SellableDatas = {SellableData("gloves-blue"), SellableData("scrubs-navy"), SellableData("finish-gold"),
                                  SellableData("theatre-sky")};
  for (SellableData& owned : Saves().Save().SellableDatas) owned.Has = true;
  // Keys are category names as the save file spells them. The finish goes under "Instruments",
  // although its row in the shop is labelled "Instrument finish".
  Saves().Save().Equipped = {
      {"Gloves", "gloves-blue"}, {"Scrubs", "scrubs-navy"}, {"Instruments", "finish-gold"}, {"Theatre", "theatre-sky"}};
  OpenHub(10, 0);
  // These must equal the colours the catalog gives the four items above; a change there has to be
  // made here too.
  const Engine::Color blue = Engine::Color::Hex(0x6fa8e8), navy = Engine::Color::Hex(0x34558f),
                      gold = Engine::Color::Hex(0xf2c75c), sky = Engine::Color::Hex(0x2f5f8e);
  // Adds up the differences of the three colour parts, so rounding passes: 0.004 + 0.004 + 0.001
  // is 0.009, under 0.01. Only R, G and B are compared.
  auto near = [](const Engine::Color& a, const Engine::Color& b) {
    return std::abs(a.R - b.R) + std::abs(a.G - b.G) + std::abs(a.B - b.B) < 0.01f;
  };
  Engine::Camera* camera = Engine::SceneManager::FindFirst<Engine::Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(near(camera->BackgroundColor, sky)) << "the room is dressed when the hub opens";

  Press("Start Button");
  Frames(60);  // the zoom onto the patient, then the level starts
  auto* level = Engine::SceneManager::FindFirst<OperationsManager>();
  ASSERT_NE(level, nullptr);
  std::vector<Operation*> operations;
  level->GetComponentsInChildren(operations, true);
  int hands = 0;
  for (Operation* operation : operations) {
    // An operation may have no hint, or a hint without a hand. These are skipped, and the count
    // after the loop makes sure that not all of them were.
    IdleHint* hint = operation->Hint();
    if (hint == nullptr || hint->Hand() == nullptr) continue;
    std::vector<Engine::SpriteRenderer*> sprites;
    hint->Hand()->Owner().GetComponentsInChildren(sprites, true);
    for (Engine::SpriteRenderer* sprite : sprites) {
      // Sleeve and glove both hang under the hand and are told apart by object name alone. Only
      // sprites other than the sleeve add to the count.
      const bool sleeve = sprite->Owner().Name() == CosmeticsDresser::SLEEVE;
      EXPECT_TRUE(near(sprite->Color, sleeve ? navy : blue)) << operation->Name() << ": " << sprite->Owner().Name();
      hands += sleeve ? 0 : 1;
    }
  }
  EXPECT_GT(hands, 0) << "this patient's operations show a hint hand";

  Operation* first = level->Stage().front();
  // Started directly on the manager, without a target button. The instrument exists only once its
  // operation runs.
  level->DoOperation(first);
  Frames(1);
  ASSERT_NE(first->CurrentInstrument(), nullptr);
  std::vector<Engine::SpriteRenderer*> steel;
  first->CurrentInstrument()->Owner().GetComponentsInChildren(steel, true);
  ASSERT_FALSE(steel.empty());
  for (const Engine::SpriteRenderer* sprite : steel) EXPECT_TRUE(near(sprite->Color, gold)) << sprite->Owner().Name();

  // Putting the standard gloves back on shows at once, in the middle of the operation.
  auto catalog = runtime->Service<Engine::AssetCache>().Load<CosmeticCatalog>("shop/Cosmetics.json");
  ASSERT_NE(catalog, nullptr);
  // Equip is called without the shop window, and no frame runs before the colour is read, so the
  // hands must be dressed again within this call.
  ASSERT_TRUE(Cosmetics::Equip(*runtime, *catalog->Standard(CosmeticCategory::Gloves)));
  IdleHint* hint = nullptr;
  // Keeps the last operation that has a hand; which one does not matter, since all the hands wear
  // the same gloves.
  for (Operation* operation : operations)
    if (operation->Hint() != nullptr && operation->Hint()->Hand() != nullptr) hint = operation->Hint();
  ASSERT_NE(hint, nullptr);
  auto* glove = hint->Hand()->Owner().GetComponentInChildren<Engine::SpriteRenderer>(true);
  ASSERT_NE(glove, nullptr);
  // White is the tint of the standard gloves, in place of the blue checked earlier.
  EXPECT_TRUE(near(glove->Color, Engine::Color::White()));
}

}  // namespace
