#pragma once
// The inventory panel: at every level start its slots are filled, at random places, with the
// first-tier items of the level's merge chains (the rest wait in a queue for a free slot). The
// player drags an item onto the same item to merge them into the next item of the chain, or onto
// an empty slot to move it; a finished instrument cannot be dragged. Merges publish the slot
// contents through the MergeNotifier, which lights the target buttons. The panel hides while an
// operation runs; when it completes, the used instrument leaves its slot and the next waiting item
// takes a free one.
//
// Only one drag at a time: a press on another slot while an item is held is ignored. A release
// outside every other slot returns the item. Before any level exists the panel is empty.
//
// While the panel slides back in after an operation, a press aimed at where a slot is arriving
// (where it rests once shown) picks that slot's item up as if the slot had been there, and its
// release is taken when the panel has arrived: a merge begun during the slide-in is not lost.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "game/device/AudioManager.h"
#include "game/inventory/ItemSlot.h"
#include "game/inventory/MergeNotifier.h"
#include "game/level/LevelNotifier.h"
#include "game/toolkit/tweens/AbstractTween.h"

#include <deque>
#include <memory>
#include <utility>
#include <vector>

class Operation;
class OperationsManager;

class InventoryManager : public Engine::Component {
 public:
  void Construct(std::shared_ptr<LevelNotifier> levelChangesNotifier, std::shared_ptr<MergeNotifier> mergeNotifier);

  // True when some slot holds `item` (with null: when some slot is empty).
  [[nodiscard]] bool HasItem(const ItemData* item) const;

  [[nodiscard]] const std::vector<Engine::Ref<ItemSlot>>& Slots() const { return _slots; }
  [[nodiscard]] ItemSlot* DraggedSlot() const { return _draggedSlot.Get(); }
  [[nodiscard]] ItemSlot* ChosenSlot() const { return _choosenSlot.Get(); }
  // The first two slots, in slot order, that hold the same piece that still merges (the next
  // useful merge), or two nulls.
  [[nodiscard]] std::pair<ItemSlot*, ItemSlot*> MergeablePair() const;
  // Items still waiting for a free slot, next first.
  [[nodiscard]] std::size_t WaitingCount() const { return _spawnedItems.size(); }

  // For panels built in code (tests, tools); authored panels read "_tween", "_draggedSlot" and
  // "_audioManager". Set before the panel's first activation.
  void SetParts(ItemSlot* draggedSlot, DarirUreDuvideder::Tweens::AbstractTween* tween, AudioManager* audioManager) {
    _draggedSlot = draggedSlot;
    _tween = tween;
    _audioManager = audioManager;
  }

  static void Describe(Engine::TypeBuilder<InventoryManager>& t);

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Refresh();
  void ResetData();
  void InitSlots();
  // Puts `data` (null: nothing) in `slot` with its place in its merge chain.
  void ShowItem(ItemSlot& slot, std::shared_ptr<ItemData> data);
  void HidePanel(Operation& operation);
  void UpdateInventorySlots(Operation& prev);
  void OnSlotDown(ItemSlot& slot);
  void OnSlotUp(ItemSlot& slot, Engine::Vec2 position);
  void InteractWithSlot(ItemSlot& interactable);
  [[nodiscard]] std::vector<std::shared_ptr<ItemData>> CollectInventory() const;
  [[nodiscard]] Engine::Vec2 GetInputPosition() const;
  bool TryAddItem();
  void SubscribeSlots();
  void ShowPanel();
  // A press that missed the arriving slots, taken for the slot it was aimed at; its release.
  void TakePressDuringSlideIn();
  void TakeReleaseOfTakenPress();

  Engine::Ref<DarirUreDuvideder::Tweens::AbstractTween> _tween;
  Engine::Ref<ItemSlot> _draggedSlot;
  Engine::Ref<AudioManager> _audioManager;
  std::vector<Engine::Ref<ItemSlot>> _slots;
  Engine::Ref<ItemSlot> _choosenSlot;
  Engine::Ref<Engine::Ui::Canvas> _canvas;
  std::deque<std::shared_ptr<ItemData>> _spawnedItems;
  Engine::Ref<OperationsManager> _manager;
  std::shared_ptr<LevelNotifier> _levelChangesNotifier;
  std::shared_ptr<MergeNotifier> _mergeNotifier;
  bool _slotsSubscribed = false;
  // The panel's anchored position once shown, known after its first complete slide-in.
  Engine::Vec2 _restPosition{0};
  bool _restKnown = false;
  bool _slidingIn = false;
  // The pointer of a press taken during the slide-in, until its release (-1: none).
  int _takenPointer = -1;
};
