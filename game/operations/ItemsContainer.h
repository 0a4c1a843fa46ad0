#pragma once
// The merge chain of one operation: two equal items merge into the next one; the last item is the
// instrument that starts the operation. Items are compared by identity; the index of an item is
// its first occurrence.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "game/operations/ItemData.h"

#include <memory>
#include <vector>

class ItemsContainer : public Engine::Component {
 public:
  [[nodiscard]] const std::vector<std::shared_ptr<ItemData>>& Items() const { return _items; }

  // What merging two copies of `item` gives: the next item of the chain, or null for the last
  // item and for items outside the chain.
  [[nodiscard]] std::shared_ptr<ItemData> GetNextItem(const ItemData* item) const;
  [[nodiscard]] bool IsLastItem(const ItemData* item) const;
  // 2^(length - 1) copies of the first item: what pairwise merging turns into one instrument.
  // Empty for an empty chain.
  [[nodiscard]] std::vector<std::shared_ptr<ItemData>> GetItemsToMerge() const;

  void SetItems(std::vector<std::shared_ptr<ItemData>> items) { _items = std::move(items); }

  static void Describe(Engine::TypeBuilder<ItemsContainer>& t);

 private:
  [[nodiscard]] int IndexOf(const ItemData* item) const;
  std::vector<std::shared_ptr<ItemData>> _items;
};
