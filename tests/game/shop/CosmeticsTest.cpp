// The cosmetics catalog as authored, and buying and wearing its items through the save.
#include "engine/authoring/AssetCache.h"
#include "engine/core/Files.h"
#include "game/GameTypes.h"
#include "game/flow/Levels.h"
#include "game/save/GameSaver.h"
#include "game/shop/CosmeticCatalog.h"
#include "game/shop/Cosmetics.h"
#include "game/ui/Currency.h"
#include "tests/common/SaveFile.h"
#include "tests/common/TestRuntime.h"

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks the authored cosmetics catalog and drives purchases and outfit changes through a live
// runtime. The tests load the catalog from the runtime's asset cache, set the player's progress
// and coins in the save, call the shop functions, then read the outcome back through queries,
// events or the save file's text. Items are handled as references and pointers into the catalog,
// so each test keeps its shared pointer for as long as it uses them. Many expected numbers depend
// on authored prices and unlock levels, so a change to that data can require a change here.
class CosmeticsTest : public Engine::Testing::RuntimeTest {
 protected:
  CosmeticsTest() { RegisterGameAndEngineTypes(); }

  std::shared_ptr<CosmeticCatalog> Catalog() {
    return runtime->Service<Engine::AssetCache>().Load<CosmeticCatalog>("shop/Cosmetics.json");
  }

  // The player at one-based patient `patient` holding `coins`.
  void PlayerAt(int patient, int coins) {
    // The save counts patients from zero, so patient 4 is stored as index 3.
    Saves().Save().LevelProgress.LevelIndex = patient - 1;
    Currency::SetValue(*runtime, CurrencyType::Coins, coins);
  }

  GameSaver& Saves() { return GameSaver::Of(*runtime); }
  std::string SavePath() const { return dataDir.Path() + "/Prog/SData.json"; }

  // An unknown id fails the test but still returns a usable reference, so the caller carries on
  // without dereferencing null. For a known id the reference points into the catalog and must not
  // outlive it.
  const CosmeticItem& Item(const CosmeticCatalog& catalog, const char* id) {
    const CosmeticItem* item = catalog.Find(id);
    EXPECT_NE(item, nullptr) << id;
    // Static because the function returns a reference, which would dangle if it named an ordinary
    // local.
    static const CosmeticItem NONE;
    return item != nullptr ? *item : NONE;
  }
};

TEST_F(CosmeticsTest, TheCatalogSellsAtLeastTwelveItemsAcrossEveryCategoryAtRisingPrices) {
  std::shared_ptr<CosmeticCatalog> catalog = Catalog();
  ASSERT_NE(catalog, nullptr);
  std::map<CosmeticCategory, int> forSale;
  std::set<std::string> ids;
  // Starting both at zero also forces the first item for sale to have a positive price and unlock
  // level.
  int lastPrice = 0;
  int lastUnlock = 0;
  for (const CosmeticItem& item : catalog->Items) {
    EXPECT_TRUE(ids.insert(item.Id).second) << item.Id << " is listed twice";
    EXPECT_FALSE(item.Name.empty()) << item.Id;
    EXPECT_NE(item.Icon, nullptr) << item.Id;
    // Standard items are held to level 1 and skipped, so they neither break the rising order nor
    // count towards the items for sale.
    if (item.IsStandard()) {
      EXPECT_EQ(item.UnlockLevel, 1) << item.Id;
      continue;
    }
    ++forSale[item.Category];
    EXPECT_GT(item.Price, lastPrice) << item.Id << ": prices rise through the catalog";
    EXPECT_GT(item.UnlockLevel, lastUnlock) << item.Id << ": later items go on sale later";
    lastPrice = item.Price;
    lastUnlock = item.UnlockLevel;
  }
  int total = 0;
  // Walking the enum's own names means a newly added category must have a standard item and three
  // for sale before this passes. A category with no items reads as zero from the map and fails the
  // count.
  for (const auto& [name, category] : Engine::EnumNames<CosmeticCategory>::Values) {
    EXPECT_NE(catalog->Standard(category), nullptr) << name;
    EXPECT_GE(forSale[category], 3) << name;
    total += forSale[category];
  }
  EXPECT_GE(total, 12);
  EXPECT_GE(lastUnlock, 40) << "something is still new in the second half of the campaign";
}

// What a patient pays (the level list's reward formula) makes each item worth two or three
// patients of work when it goes on sale, for a player who earns two stars a patient.
TEST_F(CosmeticsTest, EachItemCostsTwoToThreePatientsOfPayWhenItGoesOnSale) {
  std::shared_ptr<CosmeticCatalog> catalog = Catalog();
  std::shared_ptr<Levels> levels = runtime->Service<Engine::AssetCache>().Load<Levels>("levels/Levels.json");
  ASSERT_NE(catalog, nullptr);
  ASSERT_TRUE(levels != nullptr && levels->Reward != nullptr);
  for (const CosmeticItem& item : catalog->Items) {
    if (item.IsStandard()) continue;
    // Pay is rounded to whole coins before the ratio is taken. An item priced 75 passes only if
    // its patient pays 25 to 37 coins: 75/25 is exactly 3, while 75/38 falls below 2.
    const float pay = std::round(levels->Reward->GetValue(item.UnlockLevel, 2));
    // Stops the test here, because the ratios below divide by this value.
    ASSERT_GT(pay, 0) << item.Id;
    EXPECT_GE(item.Price / pay, 2.0f) << item.Id << " at patient " << item.UnlockLevel << " pays " << pay;
    EXPECT_LE(item.Price / pay, 3.0f) << item.Id << " at patient " << item.UnlockLevel << " pays " << pay;
  }
}

TEST_F(CosmeticsTest, UnlockQueriesNameWhatGoesOnSaleAtAPatient) {
  std::shared_ptr<CosmeticCatalog> catalog = Catalog();
  ASSERT_NE(catalog, nullptr);
  const std::vector<const CosmeticItem*> atTwo = catalog->UnlockingAt(2);
  ASSERT_EQ(atTwo.size(), 1u);
  EXPECT_EQ(atTwo[0]->Id, "gloves-blue");
  EXPECT_TRUE(catalog->UnlockingAt(1).empty()) << "standard items are never new";
  EXPECT_TRUE(catalog->UnlockingAt(3).empty());
  // The search is strictly after the given patient: from 2 it passes over 3, where nothing
  // unlocks, and lands on 4. Zero means nothing further is coming.
  EXPECT_EQ(catalog->NextUnlockAfter(2), 4);
  EXPECT_EQ(catalog->NextUnlockAfter(1000), 0);
  // The unlock level itself counts as unlocked, so the boundary lies between patients 1 and 2.
  EXPECT_FALSE(atTwo[0]->IsUnlockedAt(1));
  EXPECT_TRUE(atTwo[0]->IsUnlockedAt(2));
}

// One row of the purchase table: the player's state before buying, then the result, balance and
// ownership expected after. The name labels failures from that row.
struct PurchaseCase {
  const char* Name;
  int Patient;
  int Coins;
  PurchaseResult Expected;
  int CoinsAfter;
  bool OwnedAfter;
};

TEST_F(CosmeticsTest, APurchaseTakesThePriceOnlyWhenTheItemIsOnSaleAndAffordable) {
  std::shared_ptr<CosmeticCatalog> catalog = Catalog();
  ASSERT_NE(catalog, nullptr);
  const CosmeticItem& navy = Item(*catalog, "scrubs-navy");  // 75 coins from patient 4
  const std::vector<PurchaseCase> cases = {
      {"enough coins", 4, 100, PurchaseResult::Bought, 25, true},
      {"exactly the price", 9, 75, PurchaseResult::Bought, 0, true},
      {"one coin short", 4, 74, PurchaseResult::NotEnoughCoins, 74, false},
      {"not on sale yet", 3, 500, PurchaseResult::Locked, 500, false},
  };
  for (const PurchaseCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Clears the previous row's purchase, since an item bought in the first row would come back as
    // already owned in the second. It has to run before PlayerAt, which writes into the save.
    Saves().DeleteAllSaves();
    PlayerAt(c.Patient, c.Coins);
    int shortOfCoins = 0;
    // Counts the shortage event, which must fire once when coins are lacking and not at all for a
    // locked item, even though both refuse the purchase.
    Currency::onNotEnoughCurrency.Of(*runtime).Add([&](CurrencyType) { ++shortOfCoins; });
    EXPECT_EQ(Cosmetics::Buy(*runtime, navy), c.Expected);
    EXPECT_EQ(Currency::GetValue(*runtime, CurrencyType::Coins), c.CoinsAfter);
    EXPECT_EQ(Cosmetics::IsOwned(*runtime, navy), c.OwnedAfter);
    EXPECT_EQ(shortOfCoins, c.Expected == PurchaseResult::NotEnoughCoins ? 1 : 0);
    // The handler refers to this iteration's counter, so it is removed before that counter goes
    // out of scope and the next row adds its own.
    Currency::onNotEnoughCurrency.Of(*runtime).Reset();
  }
  // Bought once, it stays bought and costs nothing more.
  PlayerAt(4, 100);
  // The last table row was refused as locked, so the item is unowned here without another wipe.
  // The first purchase leaves 100 - 75 = 25 coins, and the repeat must leave the same 25.
  ASSERT_EQ(Cosmetics::Buy(*runtime, navy), PurchaseResult::Bought);
  EXPECT_EQ(Cosmetics::Buy(*runtime, navy), PurchaseResult::AlreadyOwned);
  EXPECT_EQ(Currency::GetValue(*runtime, CurrencyType::Coins), 25);
  // Standard items count as owned without ever being bought.
  EXPECT_TRUE(Cosmetics::IsOwned(*runtime, *catalog->Standard(CosmeticCategory::Scrubs)));
}

TEST_F(CosmeticsTest, ABoughtItemIsInTheSaveFileWithTheCoinsPaid) {
  std::shared_ptr<CosmeticCatalog> catalog = Catalog();
  ASSERT_NE(catalog, nullptr);
  PlayerAt(5, 120);
  ASSERT_EQ(Cosmetics::Buy(*runtime, Item(*catalog, "gloves-blue")), PurchaseResult::Bought);
  // Reading the file's text proves the purchase reached the disk and not just memory. The item
  // costs 50, so 120 coins become 70. The match is on exact text, so a change in key order or
  // spacing breaks it.
  const std::string file = Engine::Testing::ReadSaveText(SavePath());
  EXPECT_NE(file.find(R"("CurrencyDatas":[{"Type":0,"Value":70}])"), std::string::npos) << file;
  EXPECT_NE(file.find(R"({"Id":"gloves-blue","Has":true})"), std::string::npos) << file;
}

// A purchase the save cannot hold is not made: the coins stay, the item stays for sale, and
// nobody hears of a change.
TEST_F(CosmeticsTest, APurchaseWhoseSaveFailsKeepsTheCoinsAndTheItemForSale) {
  ExpectErrors();  // the failed write is logged
  std::shared_ptr<CosmeticCatalog> catalog = Catalog();
  ASSERT_NE(catalog, nullptr);
  const CosmeticItem& gold = Item(*catalog, "finish-gold");
  PlayerAt(7, 200);
  Saves().GetSellableData(gold.Id);  // the entry exists, so the purchase's only write is the one that fails
  int changes = 0;
  int bought = 0;
  // Both handlers are added after PlayerAt, so the coins it sets are not counted as a change.
  Currency::onValueChange.Of(*runtime).Add([&](CurrencyType) { ++changes; });
  Cosmetics::onBought.Of(*runtime).Add([&](const CosmeticItem&) { ++bought; });
  // Zero lets no write succeed, so the purchase's first write fails.
  Engine::Files::SimulateWriteFailureAfter(0);
  EXPECT_EQ(Cosmetics::Buy(*runtime, gold), PurchaseResult::NotSaved);
  // Turns the simulated failure off, which the retry at the end depends on.
  Engine::Files::SimulateWriteFailureAfter(std::nullopt);
  EXPECT_EQ(Currency::GetValue(*runtime, CurrencyType::Coins), 200);
  EXPECT_FALSE(Cosmetics::IsOwned(*runtime, gold));
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(bought, 0);
  // Memory was checked above; this confirms the file does not record any item as owned either.
  EXPECT_EQ(Engine::Testing::ReadSaveText(SavePath()).find(R"("Has":true)"), std::string::npos);
  // With the save writable again the same purchase goes through.
  EXPECT_EQ(Cosmetics::Buy(*runtime, gold), PurchaseResult::Bought);
  // The price of 90 is taken once, from the full 200, so the failed attempt cost nothing.
  EXPECT_EQ(Currency::GetValue(*runtime, CurrencyType::Coins), 110);
}

TEST_F(CosmeticsTest, EquippingWearsOneOwnedItemPerCategory) {
  std::shared_ptr<CosmeticCatalog> catalog = Catalog();
  ASSERT_NE(catalog, nullptr);
  // Far enough and rich enough that none of the three purchases below can be refused for level or
  // coins.
  PlayerAt(20, 1000);
  const CosmeticItem& blue = Item(*catalog, "gloves-blue");
  const CosmeticItem& purple = Item(*catalog, "gloves-purple");
  const CosmeticItem& navy = Item(*catalog, "scrubs-navy");
  // With nothing equipped the query falls back to the category's standard item, returned as the
  // catalog's own object, which is why pointers can be compared.
  EXPECT_EQ(Cosmetics::Equipped(*runtime, *catalog, CosmeticCategory::Gloves),
            catalog->Standard(CosmeticCategory::Gloves));
  EXPECT_FALSE(Cosmetics::Equip(*runtime, blue)) << "not owned yet";
  EXPECT_EQ(Cosmetics::Equipped(*runtime, *catalog, CosmeticCategory::Gloves)->Id, "gloves-white");

  std::vector<CosmeticCategory> announced;
  // Added after the refused attempt but before the purchases, so an announcement made by buying
  // would show up in the list.
  Cosmetics::onEquipped.Of(*runtime).Add([&](CosmeticCategory c) { announced.push_back(c); });
  for (const CosmeticItem* item : {&blue, &purple, &navy})
    ASSERT_EQ(Cosmetics::Buy(*runtime, *item), PurchaseResult::Bought);
  EXPECT_EQ(Cosmetics::Equipped(*runtime, *catalog, CosmeticCategory::Gloves)->Id, "gloves-white")
      << "buying does not equip";
  EXPECT_TRUE(Cosmetics::Equip(*runtime, blue));
  EXPECT_TRUE(Cosmetics::Equip(*runtime, navy));
  EXPECT_TRUE(Cosmetics::Equip(*runtime, purple));
  EXPECT_EQ(Cosmetics::Equipped(*runtime, *catalog, CosmeticCategory::Gloves), &purple)
      << "the last pair worn replaces the first";
  EXPECT_FALSE(Cosmetics::IsEquipped(*runtime, *catalog, blue));
  EXPECT_TRUE(Cosmetics::IsEquipped(*runtime, *catalog, navy)) << "another category keeps its own";
  EXPECT_EQ(Cosmetics::Equipped(*runtime, *catalog, CosmeticCategory::Theatre),
            catalog->Standard(CosmeticCategory::Theatre));
  // One entry per successful change, in call order: blue gloves, navy scrubs, purple gloves. The
  // purchases add none.
  EXPECT_EQ(announced, (std::vector<CosmeticCategory>{CosmeticCategory::Gloves, CosmeticCategory::Scrubs,
                                                      CosmeticCategory::Gloves}));
  EXPECT_TRUE(Cosmetics::Equip(*runtime, *catalog->Standard(CosmeticCategory::Gloves))) << "back to the standard pair";
  EXPECT_EQ(Cosmetics::Equipped(*runtime, *catalog, CosmeticCategory::Gloves)->Id, "gloves-white");
}

// One stored save as raw JSON, with the id of the gloves the player should be wearing once it is
// loaded.
struct StoredCase {
  const char* Name;
  const char* Json;
  const char* GlovesWorn;
};

// Saves from before the shop, and saves that name what cannot be worn, still load and dress the
// player in what they own.
TEST_F(CosmeticsTest, StoredSavesLoadWithWhatTheyOwnAndWear) {
  const std::vector<StoredCase> cases = {
      {"a save from before the shop", R"({"CurrencyDatas":[{"Type":0,"Value":40}],"LevelProgress":{"LevelIndex":6}})",
       "gloves-white"},
      {"bought and worn", R"({"SellableDatas":[{"Id":"gloves-blue","Has":true}],"Equipped":{"Gloves":"gloves-blue"}})",
       "gloves-blue"},
      {"worn but not owned", R"({"SellableDatas":[],"Equipped":{"Gloves":"gloves-blue"}})", "gloves-white"},
      {"an item the catalog no longer has", R"({"Equipped":{"Gloves":"gloves-gone"}})", "gloves-white"},
      {"an item of another category",
       R"({"SellableDatas":[{"Id":"scrubs-navy","Has":true}],)"
       R"("Equipped":{"Gloves":"scrubs-navy"}})",
       "gloves-white"},
  };
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new runtime for each row makes the save come from the file, not from state the previous
    // row left in memory. The paths are set on it again, and the row's JSON is written before
    // anything asks it for the save.
    runtime = std::make_unique<Engine::Runtime>();
    runtime->AssetsRoot = SCRUBIN_SOURCE_DIR "/assets";
    runtime->DataDir = dataDir.Path();
    ASSERT_TRUE(Engine::Files::CreateDirectories(dataDir.Path() + "/Prog"));
    ASSERT_TRUE(Engine::Files::WriteAtomic(SavePath(), c.Json));
    std::shared_ptr<CosmeticCatalog> catalog = Catalog();
    ASSERT_NE(catalog, nullptr);
    // An equipped id is honoured only if it is in the catalog, owned and of the right category;
    // otherwise the standard pair is worn.
    EXPECT_EQ(Cosmetics::Equipped(*runtime, *catalog, CosmeticCategory::Gloves)->Id, c.GlovesWorn);
    // No row equips scrubs, so all expect the standard set. That includes the last one, where the
    // navy scrubs are owned but named only in the gloves slot.
    EXPECT_EQ(Cosmetics::Equipped(*runtime, *catalog, CosmeticCategory::Scrubs)->Id, "scrubs-teal");
  }
}

}  // namespace
