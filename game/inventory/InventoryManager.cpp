/*
 * Runs the panel in which the player drags pieces between slots and merges equal ones. When a
 * level starts, Refresh loads its pieces into the queue _spawnedItems and deals them into random
 * empty slots; the rest wait until a merge or a completed operation makes room. A drag runs from
 * OnSlotDown through OnUpdate to OnSlotUp, with _choosenSlot marking the source and _draggedSlot
 * showing the moving copy. The panel slides out when an operation starts and back in when it
 * completes, and presses made during the slide in are handled separately by polling the pointers.
 */
#include "game/inventory/InventoryManager.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "game/device/HapticsManager.h"
#include "game/operations/OperationsManager.h"
#include "game/operations/Utils.h"

void InventoryManager::Construct(std::shared_ptr<LevelNotifier> levelChangesNotifier,
                                 std::shared_ptr<MergeNotifier> mergeNotifier) {
  _levelChangesNotifier = std::move(levelChangesNotifier);
  _mergeNotifier = std::move(mergeNotifier);
}

// The dragged slot is kept out of _slots, since it would otherwise be dealt pieces and accept
// drops. The closing Refresh picks up a level the hub already holds, whose start event this panel
// did not receive.
void InventoryManager::OnCreate() {
  _canvas = GetComponentInParent<Engine::Ui::Canvas>();
  std::vector<ItemSlot*> found;
  GetComponentsInChildren(found);
  for (ItemSlot* slot : found)
    if (slot != _draggedSlot.Get()) _slots.emplace_back(slot);
  if (_levelChangesNotifier) {
    _levelChangesNotifier->OnLevelStart.Add(this, &InventoryManager::Refresh);
    _levelChangesNotifier->OnLevelComplete.Add(this, &InventoryManager::ResetData);
    _levelChangesNotifier->OnOperationStarted.Add(this, &InventoryManager::HidePanel);
    _levelChangesNotifier->OnOperationCompleted.Add(this, &InventoryManager::UpdateInventorySlots);
  } else {
    Engine::Log::Error("InventoryManager '{}': no level hub was injected; the panel stays empty", Name());
  }
  Refresh();
}

void InventoryManager::OnDestroy() {
  if (_levelChangesNotifier) {
    _levelChangesNotifier->OnLevelStart.Remove(this, &InventoryManager::Refresh);
    _levelChangesNotifier->OnLevelComplete.Remove(this, &InventoryManager::ResetData);
    _levelChangesNotifier->OnOperationStarted.Remove(this, &InventoryManager::HidePanel);
    _levelChangesNotifier->OnOperationCompleted.Remove(this, &InventoryManager::UpdateInventorySlots);
  }
  if (!_slotsSubscribed) return;
  // Slot handlers exist only after SubscribeSlots has run, and a slot may be gone before the
  // panel, so each reference is resolved again.
  for (const auto& ref : _slots) {
    if (ItemSlot* slot = ref.Get()) {
      slot->onPointerDown.Remove(this, &InventoryManager::OnSlotDown);
      slot->onPointerUp.Remove(this, &InventoryManager::OnSlotUp);
    }
  }
}

void InventoryManager::OnActivate() {
  ShowPanel();
}

void InventoryManager::ShowPanel() {
  if (auto* tween = _tween.Get()) {
    // OnUpdate watches _slidingIn to notice the end of the slide. Without a tween the flag stays
    // false and the handling of early presses never starts.
    tween->Execute(true);
    _slidingIn = true;
  }
}

// Compares by identity, not by content. A null item matches an empty slot.
bool InventoryManager::HasItem(const ItemData* item) const {
  for (const auto& ref : _slots)
    if (const ItemSlot* slot = ref.Get(); slot != nullptr && slot->Data().get() == item) return true;
  return false;
}

// Returns the first pair in slot order that holds the very same item object, or two nulls.
// Starting j after i keeps a slot from being paired with itself.
std::pair<ItemSlot*, ItemSlot*> InventoryManager::MergeablePair() const {
  for (std::size_t i = 0; i < _slots.size(); ++i) {
    ItemSlot* a = _slots[i].Get();
    if (a == nullptr || !a->Data() || a->IsTargetData()) continue;
    for (std::size_t j = i + 1; j < _slots.size(); ++j)
      if (ItemSlot* b = _slots[j].Get(); b != nullptr && b->Data() == a->Data()) return {a, b};
  }
  return {nullptr, nullptr};
}

// Leftovers of the previous level are dropped before the new queue is filled. Without a level the
// queue stays empty and InitSlots just clears the slots.
void InventoryManager::Refresh() {
  _manager = _levelChangesNotifier ? _levelChangesNotifier->Manager() : nullptr;
  _spawnedItems.clear();
  if (OperationsManager* level = _manager.Get()) {
    for (auto& item : level->GetItemsToMerge()) _spawnedItems.push_back(std::move(item));
  }
  InitSlots();
  if (ItemSlot* dragged = _draggedSlot.Get()) dragged->Owner().SetActive(false);
}

void InventoryManager::InitSlots() {
  OperationsManager* level = _manager.Get();
  const std::vector<std::shared_ptr<ItemData>> targets =
      level != nullptr ? level->GetTargetItems() : std::vector<std::shared_ptr<ItemData>>{};
  for (const auto& ref : _slots) {
    if (ItemSlot* slot = ref.Get()) {
      slot->Init(targets);
      ShowItem(*slot, nullptr);
    }
  }
  SubscribeSlots();
  // Ends when the queue or the empty slots run out, because each success uses up one of both. With
  // 12 pieces and 9 slots, 9 are shown and 3 stay queued.
  while (TryAddItem()) {
  }
}

void InventoryManager::ShowItem(ItemSlot& slot, std::shared_ptr<ItemData> data) {
  const OperationsManager* level = _manager.Get();
  // Taken before the move below, which leaves data empty while the tier lookup still needs the
  // pointer.
  const ItemData* item = data.get();
  slot.UpdateView(std::move(data));
  if (level != nullptr && item != nullptr)
    slot.ShowTier(level->GetItemTier(item), level->GetChainLength(item));
  else
    slot.ShowTier(0, 0);
}

void InventoryManager::SubscribeSlots() {
  // Once for the life of the panel, however many levels start.
  if (_slotsSubscribed) return;
  _slotsSubscribed = true;
  for (const auto& ref : _slots) {
    if (ItemSlot* slot = ref.Get()) {
      slot->onPointerDown.Add(this, &InventoryManager::OnSlotDown);
      slot->onPointerUp.Add(this, &InventoryManager::OnSlotUp);
    }
  }
}

// Moves the front piece of the queue into a random empty slot and tells whether it did. The early
// returns also ensure that GetRandom is given a list with at least one slot.
bool InventoryManager::TryAddItem() {
  if (_spawnedItems.empty()) return false;
  std::vector<ItemSlot*> empty;
  for (const auto& ref : _slots)
    if (ItemSlot* slot = ref.Get(); slot != nullptr && !slot->Data()) empty.push_back(slot);
  if (empty.empty()) return false;
  ItemSlot* chosen = Utils::GetRandom(empty);
  ShowItem(*chosen, _spawnedItems.front());
  _spawnedItems.pop_front();
  return true;
}

// Clears only the snapshot shared through the merge notifier; the slots keep their pieces until
// the next Refresh.
void InventoryManager::ResetData() {
  if (_mergeNotifier) _mergeNotifier->CurrentInventory.clear();
}

void InventoryManager::HidePanel(Operation& operation) {
  (void)operation;
  // Must be cleared here, or OnUpdate would take the end of the slide out for the end of a slide
  // in and record the hidden position as the rest position.
  _slidingIn = false;
  if (auto* tween = _tween.Get()) tween->Execute(false);
}

// Removes the piece the finished operation used, from one slot only, so a second copy remains. An
// operation without a target removes nothing, yet a queued piece may still be added and the panel
// comes back.
void InventoryManager::UpdateInventorySlots(Operation& prev) {
  const ItemData* target = prev.Target();
  for (const auto& ref : _slots) {
    ItemSlot* slot = ref.Get();
    if (slot != nullptr && target != nullptr && slot->Data().get() == target) {
      ShowItem(*slot, nullptr);
      break;
    }
  }
  TryAddItem();
  ShowPanel();
}

void InventoryManager::OnUpdate() {
  const auto* tween = _tween.Get();
  if (_slidingIn && tween != nullptr && tween->IsCompleted()) {
    _slidingIn = false;
    if (const auto* rect = GetComponent<Engine::Ui::RectTransform>()) {
      // The rest position is read from the finished slide rather than authored. Early presses are
      // therefore not taken until the panel has come in completely once.
      _restPosition = rect->AnchoredPosition();
      _restKnown = true;
    }
  }
  // While a polled press is held, only its release is looked for, so a second pointer cannot start
  // another one through this path.
  if (_takenPointer >= 0) {
    TakeReleaseOfTakenPress();
  } else if (_slidingIn && _restKnown && !_choosenSlot) {
    TakePressDuringSlideIn();
  }
  ItemSlot* dragged = _draggedSlot.Get();
  if (dragged == nullptr || !dragged->Owner().ActiveInHierarchy()) return;
  if (auto* rect = dragged->GetComponent<Engine::Ui::RectTransform>()) rect->SetAnchoredPosition(GetInputPosition());
}

// Lets the player aim at where a slot will come to rest, although the slot is still on its way
// there.
void InventoryManager::TakePressDuringSlideIn() {
  const auto* rect = GetComponent<Engine::Ui::RectTransform>();
  if (rect == nullptr) return;
  // Where the press lands on the panel at rest: shifted by what is left of the slide.
  const Engine::Vec2 shift = (_restPosition - rect->AnchoredPosition()) * rect->ScaleFactor();
  // The press is moved back by the remaining slide before it is tested against the slots. With 200
  // canvas units left upwards and a scale of 0.5, the shift is 100 pixels, so a press at y 300 is
  // tested at y 200, where the slot is now. A pointer pressed and released in the same frame is
  // skipped, because this path looks for the release only in a later update.
  for (const Engine::PointerState& pointer : GetRuntime().Service<Engine::PointerInput>().Pointers()) {
    if (!pointer.Pressed || pointer.Released) continue;
    for (const auto& ref : _slots) {
      ItemSlot* slot = ref.Get();
      const auto* slotRect = slot != nullptr ? slot->GetComponent<Engine::Ui::RectTransform>() : nullptr;
      if (slotRect == nullptr || !slot->Data() || slot->IsTargetData() ||
          !slotRect->ContainsScreenPoint(pointer.Position - shift))
        continue;
      OnSlotDown(*slot);
      _takenPointer = pointer.Id;
      return;
    }
  }
}

void InventoryManager::TakeReleaseOfTakenPress() {
  const Engine::PointerState* pointer = GetRuntime().Service<Engine::PointerInput>().Find(_takenPointer);
  if (pointer != nullptr && !pointer->Released) return;
  // Reset first, so the press is finished whatever follows. If the slot's own pointer event has
  // already ended the drag, _choosenSlot is empty and the drop is not carried out twice.
  _takenPointer = -1;
  ItemSlot* chosen = _choosenSlot.Get();
  if (chosen == nullptr) return;
  // A pointer gone without a release frame (never expected) returns the item where it was.
  OnSlotUp(*chosen, pointer != nullptr ? pointer->Position : Engine::Vec2(-1e6f));
}

// Gives the position of pointer 0 in canvas units: (270, 480) at scale 0.5 becomes (540, 960).
// Without that pointer it is the origin, and a scale of 0 leaves the pixels undivided.
Engine::Vec2 InventoryManager::GetInputPosition() const {
  const Engine::PointerInput& input = GetRuntime().Service<Engine::PointerInput>();
  const Engine::PointerState* pointer = input.Find(0);
  const Engine::Vec2 position = pointer != nullptr ? pointer->Position : Engine::Vec2(0);
  const Engine::Ui::Canvas* canvas = _canvas.Get();
  const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
  return scale > 0 ? position / scale : position;
}

void InventoryManager::OnSlotDown(ItemSlot& slot) {
  // One drag at a time: further presses are ignored until OnSlotUp clears the choice. The piece
  // stays in the source slot's data throughout, so TryAddItem cannot fill that slot and a failed
  // drop has nothing to restore.
  if (_choosenSlot) return;
  _choosenSlot = &slot;
  slot.SetActive(false);
  if (ItemSlot* dragged = _draggedSlot.Get()) {
    ShowItem(*dragged, slot.Data());
    dragged->Owner().SetActive(true);
    // Placed at once, so the copy does not appear where the previous drag left it.
    if (auto* rect = dragged->GetComponent<Engine::Ui::RectTransform>()) rect->SetAnchoredPosition(GetInputPosition());
  }
  HapticsManager::Activate(GetRuntime(), Engine::Sdk::HapticPattern::LightImpact);
}

void InventoryManager::OnSlotUp(ItemSlot& slot, Engine::Vec2 position) {
  (void)slot;
  if (ItemSlot* dragged = _draggedSlot.Get()) dragged->Owner().SetActive(false);
  ItemSlot* chosen = _choosenSlot.Get();
  if (chosen == nullptr) return;
  // The source slot is skipped, so dropping a piece on its own slot, or outside the slots, simply
  // puts it back.
  for (const auto& ref : _slots) {
    ItemSlot* other = ref.Get();
    if (other == nullptr || other == chosen) continue;
    const auto* rect = other->GetComponent<Engine::Ui::RectTransform>();
    if (rect != nullptr && rect->ContainsScreenPoint(position)) {
      InteractWithSlot(*other);
      break;
    }
  }
  chosen->SetActive(true);
  // Cleared only after InteractWithSlot, which reads the source slot from it.
  _choosenSlot = nullptr;
  HapticsManager::Activate(GetRuntime(), Engine::Sdk::HapticPattern::LightImpact);
}

// Decides a drop on another slot: equal pieces merge, an empty slot receives the piece, a
// different piece refuses it. _choosenSlot must be set, which OnSlotUp checks before the call.
void InventoryManager::InteractWithSlot(ItemSlot& interactable) {
  ItemSlot* chosen = _choosenSlot.Get();
  interactable.SetActive(true);
  if (interactable.Data() && interactable.Data() == chosen->Data()) {
    OperationsManager* level = _manager.Get();
    std::shared_ptr<ItemData> next = level != nullptr ? level->GetNextItem(interactable.Data().get()) : nullptr;
    if (!next) return;  // the end of its chain: nothing to merge into
    ShowItem(interactable, next);
    ShowItem(*chosen, nullptr);
    // Comes after the source slot is emptied, so that slot counts as free and a waiting piece can
    // appear even on a full panel.
    TryAddItem();
    if (_mergeNotifier) {
      // The snapshot is taken before the event is raised, so a handler reading CurrentInventory
      // sees the merged piece and the refill.
      _mergeNotifier->CurrentInventory = CollectInventory();
      _mergeNotifier->onItemMerged.Raise(*next);
    }
    interactable.PlayVFX();
    // The level needs no check here: next can only be set when a level was found.
    if (AudioManager* audio = _audioManager.Get()) audio->MergePop(level->GetItemTier(next.get()));
  } else if (!interactable.Data()) {
    ShowItem(interactable, chosen->Data());
    ShowItem(*chosen, nullptr);
  } else {
    // Another kind of piece: the item goes home with a shake, so the drop is seen to be refused.
    chosen->Shake();
    if (OperationsManager* level = _manager.Get()) level->NoteWrongMove();
  }
}

// Gives one entry per existing slot in slot order, with null for an empty slot, so readers must
// expect nulls.
std::vector<std::shared_ptr<ItemData>> InventoryManager::CollectInventory() const {
  std::vector<std::shared_ptr<ItemData>> out;
  for (const auto& ref : _slots)
    if (const ItemSlot* slot = ref.Get()) out.push_back(slot->Data());
  return out;
}

void InventoryManager::Describe(Engine::TypeBuilder<InventoryManager>& t) {
  t.Field("_tween", &InventoryManager::_tween)
      .Field("_draggedSlot", &InventoryManager::_draggedSlot)
      .Field("_audioManager", &InventoryManager::_audioManager);
  t.Inject(&InventoryManager::Construct);
}
