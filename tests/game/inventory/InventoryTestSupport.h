#pragma once
// A game screen built in code: a 540 x 960 window, the inventory panel with its slots and dragged
// slot, a level of test operations with merge chains, and the level and merge hubs. Pointer
// frames go through the real event system.

#include "engine/core/SceneObject.h"
#include "engine/ui/Ui.h"
#include "game/inventory/InventoryManager.h"
#include "game/inventory/ItemSlot.h"
#include "game/toolkit/tweens/MoveAnchoredTween.h"
#include "tests/engine/ui/UiTestFixture.h"
#include "tests/game/operations/OperationTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace GameTesting {

class InventoryTest : public Engine::Ui::Testing::UiTest {
 protected:
  InventoryTest() {
    RegisterGameAndEngineTypes();
    runtime->DataDir = dir.Path();  // haptics read the player's switch from the save
    runtime->GetRandom().Seed(7);
    hub = std::make_shared<LevelNotifier>();
    merges = std::make_shared<MergeNotifier>();
    targets = std::make_shared<RecordingTargetHandler>(hub);
    canvas = &MakeCanvas();
    blade1 = MakeItem("blade-1");
    blade2 = MakeItem("blade-2");
    scalpel = MakeInstrument("scalpel");
    gauze1 = MakeItem("gauze-1");
    gauze = MakeInstrument("gauze");
    merges->onItemMerged.Add([this](ItemData& item) { merged.push_back(item.AssetName()); });
  }

  // The panel with `slots` slots in a row at the bottom of the screen; created at once. With
  // `slides`, it slides in from below the screen in 0.3 s whenever it is shown, as the game's does.
  InventoryManager& MakePanel(int slots, bool slides = false) {
    Engine::SceneObject& panel = canvas->Owner().CreateChild("Panel");
    panel.SetActive(false);
    auto& rect = panel.AddComponent<Engine::Ui::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetSizeDelta({0, 300});
    for (int i = 0; i < slots; ++i) MakeSlot(panel, "Slot " + std::to_string(i + 1), {-425.0f + 170.0f * i, 0});
    ItemSlot& dragged = MakeSlot(canvas->Owner(), "Dragged", {0, 0});
    dragged.Owner().SetActive(false);
    DarirUreDuvideder::Tweens::MoveAnchoredTween* tween = nullptr;
    if (slides) {
      tween = &panel.AddComponent<DarirUreDuvideder::Tweens::MoveAnchoredTween>();
      tween->SetValue({0, -340}, true);
      tween->SetValue({0, 20}, false);
      tween->SetDuration(0.3f);
    }
    auto& inventory = panel.AddComponent<InventoryManager>();
    inventory.Construct(hub, merges);
    inventory.SetParts(&dragged, tween, nullptr);
    panel.SetActive(true);
    return inventory;
  }

  ItemSlot& MakeSlot(Engine::SceneObject& parent, const std::string& name, Engine::Vec2 position) {
    auto& rect = MakeElement<Engine::Ui::Image>(parent, name, position, {150, 150});
    Engine::SceneObject& content = rect.Owner().CreateChild("Content");
    content.AddComponent<Engine::Ui::RectTransform>();
    auto& icon = MakeElement<Engine::Ui::Image>(content, "Icon", {0, 0}, {120, 120});
    icon.GetComponent<Engine::Ui::Image>()->SetRaycastTarget(false);
    Engine::SceneObject& marker = content.CreateChild("Marker");
    marker.AddComponent<Engine::Ui::RectTransform>();
    auto& slot = rect.Owner().AddComponent<ItemSlot>();
    slot.SetParts(icon.GetComponent<Engine::Ui::Image>(), &content, &marker);
    return slot;
  }

  // A level whose stages hold one operation per chain; made current and started.
  OperationsManager& StartLevel(std::vector<std::vector<std::shared_ptr<ItemData>>> chains) {
    Engine::SceneObject& patient = ActiveScene().CreateObject("Patient " + std::to_string(++levelCount));
    auto& level = patient.AddComponent<OperationsManager>();
    level.Construct(hub);
    std::vector<BatchedStage> stages;
    for (std::size_t i = 0; i < chains.size(); ++i) {
      auto& op = patient.CreateChild("Step " + std::to_string(i + 1)).AddComponent<TestOperation>();
      op.GetComponent<ItemsContainer>()->SetItems(chains[i]);
      operations.push_back(&op);
      BatchedStage stage;
      stage.Stage.emplace_back(&op);
      stages.push_back(std::move(stage));
    }
    level.SetStages(std::move(stages));
    hub->SetManager(&level);
    level.InitLevel();
    hub->OnLevelStart.Raise();
    return level;
  }

  std::vector<std::string> Contents(const InventoryManager& inventory) const {
    std::vector<std::string> names;
    for (const auto& ref : inventory.Slots()) names.push_back(ref->Data() ? ref->Data()->AssetName() : "-");
    return names;
  }
  static std::vector<std::string> Names(const std::vector<std::shared_ptr<ItemData>>& items) {
    std::vector<std::string> names;
    names.reserve(items.size());
    for (const auto& item : items) names.push_back(item ? item->AssetName() : "-");
    return names;
  }
  // Index of the first slot holding `item` (nullptr: the first empty slot), -1 for none.
  static int SlotOf(const InventoryManager& inventory, const std::shared_ptr<ItemData>& item) {
    const auto& slots = inventory.Slots();
    for (std::size_t i = 0; i < slots.size(); ++i)
      if (slots[i]->Data() == item) return static_cast<int>(i);
    return -1;
  }
  static Engine::Vec2 CentreOf(const Engine::Component& c) {
    const Engine::PixelRect r = c.GetComponent<Engine::Ui::RectTransform>()->ScreenRect();
    return {r.X + r.W * 0.5f, r.Y + r.H * 0.5f};
  }
  // Presses on `from`, moves across and releases at `to`, one pointer frame each.
  void Drag(Engine::Vec2 from, Engine::Vec2 to) {
    PointerFrame({Down(from)});
    PointerFrame({Held((from + to) * 0.5f, (to - from) * 0.5f)});
    PointerFrame({Held(to, (to - from) * 0.5f)});
    PointerFrame({Up(to)});
  }
  void DragSlot(const InventoryManager& inventory, int from, int to) {
    Drag(CentreOf(*inventory.Slots()[static_cast<std::size_t>(from)]),
         CentreOf(*inventory.Slots()[static_cast<std::size_t>(to)]));
  }

  Engine::Testing::TempDir dir;
  std::shared_ptr<LevelNotifier> hub;
  std::shared_ptr<MergeNotifier> merges;
  std::shared_ptr<RecordingTargetHandler> targets;
  Engine::Ui::Canvas* canvas = nullptr;
  std::shared_ptr<ItemData> blade1, blade2, gauze1;
  std::shared_ptr<InstrumentData> scalpel, gauze;
  std::vector<TestOperation*> operations;
  std::vector<std::string> merged;
  int levelCount = 0;
};

}  // namespace GameTesting
