#include "game/operations/ItemsContainer.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"

#include <cmath>

int ItemsContainer::IndexOf(const ItemData* item) const {
  for (std::size_t i = 0; i < _items.size(); ++i)
    if (_items[i].get() == item) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<ItemData> ItemsContainer::GetNextItem(const ItemData* item) const {
  const int index = IndexOf(item);
  // An item outside the chain has index -1 in a plain search; its "next" would be the first item,
  // which no merge can mean, so it has none.
  if (index < 0) return nullptr;
  const auto next = static_cast<std::size_t>(index) + 1;
  return next < _items.size() ? _items[next] : nullptr;
}

bool ItemsContainer::IsLastItem(const ItemData* item) const {
  return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(IndexOf(item)) + 1) >= _items.size();
}

std::vector<std::shared_ptr<ItemData>> ItemsContainer::GetItemsToMerge() const {
  std::vector<std::shared_ptr<ItemData>> result;
  if (_items.empty()) {
    Engine::Log::Error("ItemsContainer on '{}' has an empty chain", Owner().Name());
    return result;
  }
  const float count = std::pow(2.0f, static_cast<float>(_items.size() - 1));
  for (int i = 0; static_cast<float>(i) < count; ++i) result.push_back(_items.front());
  return result;
}
