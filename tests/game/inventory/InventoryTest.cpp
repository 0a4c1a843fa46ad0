/*
 * Drives the inventory panel with simulated presses, drags and level events, then checks what its
 * slots hold, what it publishes and which pieces wait for room. A test makes the panel first and
 * then starts a level from lists of items, where a chain of n pieces arrives as 2^(n-1) copies of
 * its first piece. Placement is random, so slots are looked up by content, save where all of them
 * hold the same piece. The fixture's hub carries the level and operation events, while merged and
 * CurrentInventory record what merges publish.
 */
#include "tests/game/inventory/InventoryTestSupport.h"

#include "engine/input/PointerInput.h"
#include "game/flow/IdlePrompt.h"

#include <algorithm>
#include <cmath>

namespace GameTesting {
namespace {

TEST_F(InventoryTest, ALevelStartFillsRandomSlotsWithTheFirstTierItems) {
  InventoryManager& inventory = MakePanel(6);
  StartLevel({{blade1, blade2, scalpel}});
  const auto contents = Contents(inventory);
  // A chain of three needs two rounds of pairing, so 2 x 2 = 4 first pieces arrive and two of the
  // six slots stay empty.
  EXPECT_EQ(std::count(contents.begin(), contents.end(), "blade-1"), 4);
  EXPECT_EQ(std::count(contents.begin(), contents.end(), "-"), 2);
  EXPECT_EQ(inventory.WaitingCount(), 0u);
  EXPECT_TRUE(merges->CurrentInventory.empty()) << "placements are not merges";
}

TEST_F(InventoryTest, MergingTwoItemsGivesTheNextOfTheChainAndPublishesTheSlots) {
  InventoryManager& inventory = MakePanel(6);
  StartLevel({{blade1, blade2, scalpel}});
  const int a = SlotOf(inventory, blade1);
  // The search for the twin only runs upwards from a, so it needs a to be the lowest slot with
  // this piece and another one beyond it; it has no other end.
  int b = a + 1;
  while (inventory.Slots()[static_cast<std::size_t>(b)]->Data() != blade1) ++b;
  DragSlot(inventory, a, b);
  EXPECT_EQ(inventory.Slots()[static_cast<std::size_t>(b)]->Data(), blade2);
  EXPECT_EQ(inventory.Slots()[static_cast<std::size_t>(a)]->Data(), nullptr);
  EXPECT_EQ(merged, (std::vector<std::string>{"blade-2"}));
  // A merge publishes the layout it leaves behind, so the published list must equal the slots,
  // empty ones included.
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
  // Four blades make two second pieces, and those make one instrument: three merges, reported in
  // the order they happened.
  EXPECT_EQ(merged, (std::vector<std::string>{"blade-2", "blade-2", "scalpel"}));
  const ItemSlot& finished = *inventory.Slots()[static_cast<std::size_t>(f)];
  EXPECT_EQ(finished.Data(), scalpel);
  EXPECT_TRUE(finished.IsTargetData());

  // A finished instrument cannot be picked up.
  const int empty = SlotOf(inventory, nullptr);
  // The target is an empty slot because an unfinished piece dropped there would move; the
  // instrument staying put shows that the drag never began.
  DragSlot(inventory, f, empty);
  EXPECT_EQ(finished.Data(), scalpel);
  EXPECT_EQ(inventory.ChosenSlot(), nullptr);
}

// Merges a level of one chain to its end in a panel of six slots; after every merge each slot
// must show one pip per merge the chain needs, filled for the merges its piece has, and none
// for an empty slot or the finished instrument.
class InventoryTierPipsTest : public InventoryTest {
 protected:
  // Works for a chain of any length whose pieces are distinct: it lets the panel name the next
  // pair, drags one onto the other and checks all slots again, until no pair is left.
  void MergeToTheEndCheckingPips(const std::vector<std::shared_ptr<ItemData>>& chain) {
    InventoryManager& inventory = MakePanel(6);
    StartLevel({chain});
    const int length = static_cast<int>(chain.size());
    const auto& slots = inventory.Slots();
    const auto check = [&] {
      for (const auto& ref : slots) {
        const ItemSlot& slot = *ref;
        const auto at = std::find(chain.begin(), chain.end(), slot.Data());
        // Tiers count from 1, and 0 stands for an empty slot. In a chain of three, the second
        // piece has tier 2, so it shows 3 - 1 = 2 pips with 2 - 1 = 1 filled.
        const int tier = slot.Data() ? static_cast<int>(at - chain.begin()) + 1 : 0;
        const bool unfinished = tier >= 1 && tier < length;
        EXPECT_EQ(slot.ShownTierPips(), unfinished ? length - 1 : 0) << "tier " << tier;
        EXPECT_EQ(slot.FilledTierPips(), unfinished ? tier - 1 : 0) << "tier " << tier;
      }
    };
    // MergeablePair gives slot pointers but DragSlot takes indices, so this looks up the position
    // of the pointer in the panel.
    const auto index = [&](const ItemSlot* s) {
      return static_cast<int>(std::find_if(slots.begin(), slots.end(), [s](const auto& r) { return r.Get() == s; }) -
                              slots.begin());
    };
    check();
    int count = 0;
    // The pair is asked for again after each merge, since the merge changes both slots and may
    // bring in a waiting piece.
    for (auto pair = inventory.MergeablePair(); pair.first != nullptr; pair = inventory.MergeablePair()) {
      DragSlot(inventory, index(pair.first), index(pair.second));
      ++count;
      check();
      // One wrong pip ends the run here, so it is not reported again after each later merge.
      if (HasFailure()) return;
    }
    // Each merge turns two pieces into one, so 2^(n-1) pieces take 2^(n-1) - 1 merges: 3 for a
    // chain of three, 15 for a chain of five.
    EXPECT_EQ(count, (1 << (length - 1)) - 1) << "merged to the end";
    const int finished = SlotOf(inventory, chain.back());
    ASSERT_GE(finished, 0);
    EXPECT_TRUE(slots[static_cast<std::size_t>(finished)]->IsTargetData());
  }
};

TEST_F(InventoryTierPipsTest, AThreePieceChainShowsTwoPipsUntilTheInstrumentIsMade) {
  MergeToTheEndCheckingPips({blade1, blade2, scalpel});
}

// Five pieces need 16 first pieces for six slots, so ten wait at the start and the pips are also
// checked on pieces that merges bring in.
TEST_F(InventoryTierPipsTest, AFivePieceChainShowsFourPipsUntilTheInstrumentIsMade) {
  MergeToTheEndCheckingPips(
      {MakeItem("clamp-1"), MakeItem("clamp-2"), MakeItem("clamp-3"), MakeItem("clamp-4"), MakeInstrument("clamp")});
}

TEST_F(InventoryTest, DropsThatMatchNothingLeaveTheInventoryAsItWas) {
  InventoryManager& inventory = MakePanel(6);
  StartLevel({{blade1, blade2, scalpel}, {gauze1, gauze}});
  // 4 blades and 2 gauze pieces fill all six slots: make room for the move case first.
  const int g1 = SlotOf(inventory, gauze1);
  int g2 = g1 + 1;
  while (inventory.Slots()[static_cast<std::size_t>(g2)]->Data() != gauze1) ++g2;
  // Leaves four blades, one finished gauze and one empty slot, which gives the cases below a piece
  // of another kind and the later move a free target.
  DragSlot(inventory, g1, g2);
  const auto before = Contents(inventory);
  const std::size_t mergedBefore = merged.size();
  const auto snapshot = merges->CurrentInventory;

  const int blade = SlotOf(inventory, blade1);
  struct Case {
    const char* What;
    Engine::Vec2 To;
    bool Shakes;  // refused by a piece of another kind
  };
  const Case cases[] = {
      {"onto another item", CentreOf(*inventory.Slots()[static_cast<std::size_t>(SlotOf(inventory, gauze))]), true},
      {"onto its own slot", CentreOf(*inventory.Slots()[static_cast<std::size_t>(blade)]), false},
      {"outside every slot", {270, 700}, false},
  };
  for (const Case& c : cases) {
    // IsShaking is read straight after each drop, so a shake left over from the case before would
    // be taken for a new one.
    Frames(30);  // any earlier shake is over
    Drag(CentreOf(*inventory.Slots()[static_cast<std::size_t>(blade)]), c.To);
    EXPECT_EQ(inventory.Slots()[static_cast<std::size_t>(blade)]->IsShaking(), c.Shakes) << c.What;
    EXPECT_EQ(Contents(inventory), before) << c.What;
    EXPECT_EQ(merged.size(), mergedBefore) << c.What;
    EXPECT_EQ(inventory.ChosenSlot(), nullptr) << c.What;
    // The slot's first child is its item on show; it must be visible again once the drag has ended
    // without effect.
    EXPECT_TRUE(inventory.Slots()[static_cast<std::size_t>(blade)]->Owner().GetChild(0).ActiveSelf()) << c.What;
  }

  // Onto an empty slot: a move, which publishes nothing.
  const int empty = SlotOf(inventory, nullptr);
  DragSlot(inventory, blade, empty);
  EXPECT_EQ(inventory.Slots()[static_cast<std::size_t>(empty)]->Data(), blade1);
  EXPECT_EQ(inventory.Slots()[static_cast<std::size_t>(blade)]->Data(), nullptr);
  EXPECT_EQ(merged.size(), mergedBefore);
  // The published list still has the layout from the gauze merge, so after a move it no longer
  // matches the slots themselves.
  EXPECT_EQ(Names(merges->CurrentInventory), Names(snapshot));
}

TEST_F(InventoryTest, WithMoreItemsThanSlotsEachMergePlacesOneWaitingItem) {
  InventoryManager& inventory = MakePanel(3);
  StartLevel({{blade1, blade2, scalpel}});
  EXPECT_EQ(Contents(inventory), (std::vector<std::string>{"blade-1", "blade-1", "blade-1"}));
  EXPECT_EQ(inventory.WaitingCount(), 1u);
  // Four pieces for three slots leave one waiting. The merge empties slot 0 and the waiting blade
  // fills a slot at once, giving two first pieces and one second piece.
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
  // Pointer 0 stays down without moving while pointer 1 presses the twin, so a second drag would
  // show as a changed chosen slot or a hidden item.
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
  // SlotOf gives -1 when no slot holds the item. The four blades have not been merged, so no
  // second scalpel can hide a failure to take the first.
  EXPECT_EQ(SlotOf(inventory, scalpel), -1);
}

TEST_F(InventoryTest, AMergeBegunWhileThePanelSlidesInIsTakenWhenItArrives) {
  InventoryManager& inventory = MakePanel(6, true);
  StartLevel({{scalpel}, {blade1, blade2, scalpel}});
  Frames(30);  // the first slide-in ends: the panel's resting place is known
  const int a = SlotOf(inventory, blade1);
  int b = a + 1;
  while (inventory.Slots()[static_cast<std::size_t>(b)]->Data() != blade1) ++b;
  // Both points are measured while the panel is at rest and kept, because the finger later aims
  // there while the slots are still elsewhere.
  const Engine::Vec2 from = CentreOf(*inventory.Slots()[static_cast<std::size_t>(a)]);
  const Engine::Vec2 to = CentreOf(*inventory.Slots()[static_cast<std::size_t>(b)]);

  hub->OnOperationStarted.Raise(*operations[0]);
  Frames(30);  // hidden below the screen
  // Completing the operation brings the panel back and takes only the scalpel, so a and b still
  // name the two blades.
  hub->OnOperationCompleted.Raise(*operations[0]);
  Frames(2);  // sliding back in: the slots are still well below where the player aims
  // Makes sure the press really comes early: with the slot more than 40 units away, it can only
  // count through the slot's resting place.
  ASSERT_GT(std::abs(CentreOf(*inventory.Slots()[static_cast<std::size_t>(a)]).y - from.y), 40.0f);

  // A finger (through the pointer input, as the game reads it) aims at the resting places.
  auto& input = runtime->Service<Engine::PointerInput>();
  input.PointerDown(0, from);
  Frames(1);
  EXPECT_EQ(inventory.ChosenSlot(), inventory.Slots()[static_cast<std::size_t>(a)].Get()) << "taken for that slot";
  input.PointerMove(0, (from + to) * 0.5f);
  Frames(1);
  input.PointerMove(0, to);
  // The item is held until the slide has ended, so the drop is judged against slots that have
  // reached their places.
  Frames(20);  // the panel arrives while the item is held
  input.PointerUp(0, to);
  Frames(1);
  EXPECT_EQ(inventory.Slots()[static_cast<std::size_t>(b)]->Data(), blade2) << "merged";
  EXPECT_EQ(inventory.Slots()[static_cast<std::size_t>(a)]->Data(), nullptr);
  EXPECT_EQ(merged, (std::vector<std::string>{"blade-2"}));
  EXPECT_EQ(inventory.ChosenSlot(), nullptr);

  // Once the panel is at rest, a press beside every slot picks nothing up.
  Frames(30);
  input.PointerDown(0, {5, 5});
  Frames(1);
  EXPECT_EQ(inventory.ChosenSlot(), nullptr);
  input.PointerUp(0, {5, 5});
  Frames(1);
}

TEST_F(InventoryTest, AfterThreeIdleSecondsAMergeablePairPulsesAndInputPutsItOff) {
  InventoryManager& inventory = MakePanel(6);
  Engine::SceneObject& holder = ActiveScene().CreateObject("Idle Prompt");
  // The holder stays inactive until Construct and SetParts have run, so the prompt becomes active
  // with its hub, targets and inventory in place.
  holder.SetActive(false);
  auto& prompt = holder.AddComponent<IdlePrompt>();
  prompt.Construct(hub, targets);
  prompt.SetParts(&inventory, nullptr);
  holder.SetActive(true);
  StartLevel({{blade1, blade2, scalpel}});

  // A finger held on the table (not on a slot) keeps the player busy: no pulse.
  auto& input = runtime->Service<Engine::PointerInput>();
  input.PointerDown(0, {270, 700});
  // Four seconds at 60 frames each, longer than the idle time, so a prompt would have come if the
  // held finger did not count as input.
  Frames(4 * 60);
  EXPECT_EQ(prompt.PromptCount(), 0);
  input.PointerUp(0, {270, 700});
  Frames(1);

  // With three idle seconds this is 170 frames after the one that handled the release, still short
  // of 180; the 12 that follow go just past it.
  Frames(static_cast<int>(IdlePrompt::IDLE_SECONDS * 60) - 10);
  EXPECT_EQ(prompt.PromptCount(), 0) << "not yet three seconds";
  Frames(12);
  EXPECT_EQ(prompt.PromptCount(), 1);
  EXPECT_EQ(prompt.LastPrompt(), IdlePrompt::Prompt::Pair);
  int pulsing = 0;
  // A pulse is seen through the same IsShaking as a refused drop. Four blades lie in the panel,
  // yet only the two of the suggested pair may move.
  for (const auto& slot : inventory.Slots()) pulsing += slot->IsShaking() && slot->Data() == blade1 ? 1 : 0;
  EXPECT_EQ(pulsing, 2) << "two twins swell";
  // The idle time starts anew after a prompt, so one more full span brings the second.
  Frames(static_cast<int>(IdlePrompt::IDLE_SECONDS * 60) + 2);
  EXPECT_EQ(prompt.PromptCount(), 2) << "and again while the player stays idle";

  hub->OnLevelComplete.Raise();
  // The mergeable blades are still in the panel, so it is the end of the level that keeps the
  // prompt quiet for these four seconds.
  Frames(4 * 60);
  EXPECT_EQ(prompt.PromptCount(), 2) << "nothing between levels";
}

TEST_F(InventoryTest, APanelMadeBeforeAnyLevelIsEmptyAndListensToItsSlotsOnce) {
  InventoryManager& inventory = MakePanel(6);
  EXPECT_EQ(Contents(inventory), std::vector<std::string>(6, "-"));
  StartLevel({{blade1, blade2, scalpel}});
  // If each start subscribed to the slots again, the single drag below would be handled twice and
  // could publish more than one blade-2.
  hub->OnLevelStart.Raise();  // a second start of the same level
  const int a = SlotOf(inventory, blade1);
  int b = a + 1;
  while (inventory.Slots()[static_cast<std::size_t>(b)]->Data() != blade1) ++b;
  DragSlot(inventory, a, b);
  EXPECT_EQ(merged, (std::vector<std::string>{"blade-2"})) << "one merge, one event";
}

}  // namespace
}  // namespace GameTesting
