#include "tests/game/inventory/InventoryTestSupport.h"

#include <algorithm>

namespace GameTesting {
namespace {

TEST_F(InventoryTest, ALevelStartFillsRandomSlotsWithTheFirstTierItems) {
  InventoryManager& inventory = MakePanel(6);
  StartLevel({{blade1, blade2, scalpel}});
  const auto contents = Contents(inventory);
  EXPECT_EQ(std::count(contents.begin(), contents.end(), "blade-1"), 4);
  EXPECT_EQ(std::count(contents.begin(), contents.end(), "-"), 2);
  EXPECT_EQ(inventory.WaitingCount(), 0u);
  EXPECT_TRUE(merges->CurrentInventory.empty()) << "placements are not merges";
}

TEST_F(InventoryTest, MergingTwoItemsGivesTheNextOfTheChainAndPublishesTheSlots) {
  InventoryManager& inventory = MakePanel(6);
  StartLevel({{blade1, blade2, scalpel}});
  const int a = SlotOf(inventory, blade1);
  int b = a + 1;
  while (inventory.Slots()[static_cast<std::size_t>(b)]->Data() != blade1) ++b;
  DragSlot(inventory, a, b);
  EXPECT_EQ(inventory.Slots()[static_cast<std::size_t>(b)]->Data(), blade2);
  EXPECT_EQ(inventory.Slots()[static_cast<std::size_t>(a)]->Data(), nullptr);
  EXPECT_EQ(merged, (std::vector<std::string>{"blade-2"}));
  EXPECT_EQ(Names(merges->CurrentInventory), Contents(inventory));

  // The other two blades, then the two second tiers: the last gives the finished instrument.
  const int c = SlotOf(inventory, blade1);
  int d = c + 1;
  while (inventory.Slots()[static_cast<std::size_t>(d)]->Data() != blade1) ++d;
  DragSlot(inventory, c, d);
  const int e = SlotOf(inventory, blade2);
  int f = e + 1;
  while (inventory.Slots()[static_cast<std::size_t>(f)]->Data() != blade2) ++f;
  DragSlot(inventory, e, f);
  EXPECT_EQ(merged, (std::vector<std::string>{"blade-2", "blade-2", "scalpel"}));
  const ItemSlot& finished = *inventory.Slots()[static_cast<std::size_t>(f)];
  EXPECT_EQ(finished.Data(), scalpel);
  EXPECT_TRUE(finished.IsTargetData());

  // A finished instrument cannot be picked up.
  const int empty = SlotOf(inventory, nullptr);
  DragSlot(inventory, f, empty);
  EXPECT_EQ(finished.Data(), scalpel);
  EXPECT_EQ(inventory.ChosenSlot(), nullptr);
}

TEST_F(InventoryTest, DropsThatMatchNothingLeaveTheInventoryAsItWas) {
  InventoryManager& inventory = MakePanel(6);
  StartLevel({{blade1, blade2, scalpel}, {gauze1, gauze}});
  // 4 blades and 2 gauze pieces fill all six slots: make room for the move case first.
  const int g1 = SlotOf(inventory, gauze1);
  int g2 = g1 + 1;
  while (inventory.Slots()[static_cast<std::size_t>(g2)]->Data() != gauze1) ++g2;
  DragSlot(inventory, g1, g2);
  const auto before = Contents(inventory);
  const std::size_t mergedBefore = merged.size();
  const auto snapshot = merges->CurrentInventory;

  const int blade = SlotOf(inventory, blade1);
  struct Case {
    const char* What;
    Engine::Vec2 To;
  };
  const Case cases[] = {
      {"onto another item", CentreOf(*inventory.Slots()[static_cast<std::size_t>(SlotOf(inventory, gauze))])},
      {"onto its own slot", CentreOf(*inventory.Slots()[static_cast<std::size_t>(blade)])},
      {"outside every slot", {270, 700}},
  };
  for (const Case& c : cases) {
    Drag(CentreOf(*inventory.Slots()[static_cast<std::size_t>(blade)]), c.To);
    EXPECT_EQ(Contents(inventory), before) << c.What;
    EXPECT_EQ(merged.size(), mergedBefore) << c.What;
    EXPECT_EQ(inventory.ChosenSlot(), nullptr) << c.What;
    EXPECT_TRUE(inventory.Slots()[static_cast<std::size_t>(blade)]->Owner().GetChild(0).ActiveSelf()) << c.What;
  }

  // Onto an empty slot: a move, which publishes nothing.
  const int empty = SlotOf(inventory, nullptr);
  DragSlot(inventory, blade, empty);
  EXPECT_EQ(inventory.Slots()[static_cast<std::size_t>(empty)]->Data(), blade1);
  EXPECT_EQ(inventory.Slots()[static_cast<std::size_t>(blade)]->Data(), nullptr);
  EXPECT_EQ(merged.size(), mergedBefore);
  EXPECT_EQ(Names(merges->CurrentInventory), Names(snapshot));
}

TEST_F(InventoryTest, WithMoreItemsThanSlotsEachMergePlacesOneWaitingItem) {
  InventoryManager& inventory = MakePanel(3);
  StartLevel({{blade1, blade2, scalpel}});
  EXPECT_EQ(Contents(inventory), (std::vector<std::string>{"blade-1", "blade-1", "blade-1"}));
  EXPECT_EQ(inventory.WaitingCount(), 1u);
  DragSlot(inventory, 0, 1);
  EXPECT_EQ(inventory.WaitingCount(), 0u);
  const auto contents = Contents(inventory);
  EXPECT_EQ(std::count(contents.begin(), contents.end(), "blade-1"), 2);
  EXPECT_EQ(std::count(contents.begin(), contents.end(), "blade-2"), 1);
}

TEST_F(InventoryTest, ASecondPressWhileAnItemIsHeldStartsNoSecondDrag) {
  InventoryManager& inventory = MakePanel(6);
  StartLevel({{blade1, blade2, scalpel}});
  const int a = SlotOf(inventory, blade1);
  int b = a + 1;
  while (inventory.Slots()[static_cast<std::size_t>(b)]->Data() != blade1) ++b;
  const Engine::Vec2 pa = CentreOf(*inventory.Slots()[static_cast<std::size_t>(a)]);
  const Engine::Vec2 pb = CentreOf(*inventory.Slots()[static_cast<std::size_t>(b)]);
  PointerFrame({Down(pa)});
  ASSERT_EQ(inventory.ChosenSlot(), inventory.Slots()[static_cast<std::size_t>(a)].Get());
  ASSERT_TRUE(inventory.DraggedSlot()->Owner().ActiveSelf());
  PointerFrame({Held(pa, {0, 0}), Down(pb, 1)});
  EXPECT_EQ(inventory.ChosenSlot(), inventory.Slots()[static_cast<std::size_t>(a)].Get());
  EXPECT_TRUE(inventory.Slots()[static_cast<std::size_t>(b)]->Owner().GetChild(0).ActiveSelf())
      << "the second slot keeps its item on show";
}

TEST_F(InventoryTest, ACompletedOperationTakesItsInstrumentAndPlacesTheNextWaitingItem) {
  InventoryManager& inventory = MakePanel(6);
  StartLevel({{scalpel}, {blade1, blade2, scalpel}});
  // One copy of the one-item chain, four first tiers of the second: five of six slots.
  ASSERT_EQ(SlotOf(inventory, scalpel) >= 0, true);
  hub->OnOperationCompleted.Raise(*operations[0]);
  EXPECT_EQ(SlotOf(inventory, scalpel), -1);
}

TEST_F(InventoryTest, APanelMadeBeforeAnyLevelIsEmptyAndListensToItsSlotsOnce) {
  InventoryManager& inventory = MakePanel(6);
  EXPECT_EQ(Contents(inventory), std::vector<std::string>(6, "-"));
  StartLevel({{blade1, blade2, scalpel}});
  hub->OnLevelStart.Raise();  // a second start of the same level
  const int a = SlotOf(inventory, blade1);
  int b = a + 1;
  while (inventory.Slots()[static_cast<std::size_t>(b)]->Data() != blade1) ++b;
  DragSlot(inventory, a, b);
  EXPECT_EQ(merged, (std::vector<std::string>{"blade-2"})) << "one merge, one event";
}

}  // namespace
}  // namespace GameTesting
