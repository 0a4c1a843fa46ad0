#pragma once
// The merge event hub shared by the inventory and the target buttons: raised after every merge
// with the item it produced, and the slot contents as they were after the last merge (one entry
// per slot in slot order, null for an empty slot). One per game scene.

#include "engine/core/Callback.h"
#include "game/operations/ItemData.h"

#include <memory>
#include <vector>

class MergeNotifier {
 public:
  Engine::Callback<ItemData&> onItemMerged;
  std::vector<std::shared_ptr<ItemData>> CurrentInventory;

  void CallEvent(ItemData& data) { onItemMerged.Raise(data); }

  // True when the last merge's snapshot holds `item`.
  [[nodiscard]] bool Contains(const ItemData* item) const {
    for (const auto& held : CurrentInventory)
      if (held.get() == item && item != nullptr) return true;
    return false;
  }
};
