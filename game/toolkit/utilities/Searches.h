#pragma once
// Searches among IFindable items by distance (and priority). They take lists of pointer-like items
// (T*, std::shared_ptr<T>, Engine::Ref<T> with T an IFindable) and hand back the same kind; "none"
// is a default-made item (null). Nothing here keeps a reference past the call. A list entry that
// is null or destroyed is skipped, with one error logged per call.
//
// Edge rules: GetObjectsAtRange keeps min < d <= max, so an item at exactly `min` is left out, one
// at exactly `max` is kept, and an item at the search position itself (d = 0) never appears.
// GetNearestObject keeps min <= d <= max (both ends in); among items at the same distance the last
// one in list order wins. With priority checking an item must be both no farther than the best so
// far and of no lower priority, so the answer depends on list order.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/toolkit/IFindable.h"
#include "game/toolkit/utilities/Geometry.h"

#include <climits>
#include <concepts>
#include <cstddef>
#include <memory>
#include <vector>

namespace DarirUreDuvideder::Utilities {

namespace Detail {
inline const SearchSystem::IFindable* AsFindable(const SearchSystem::IFindable* item) {
  return item;
}
template <class T>
const SearchSystem::IFindable* AsFindable(const std::shared_ptr<T>& item) {
  return item.get();
}
template <class T>
const SearchSystem::IFindable* AsFindable(const Engine::Ref<T>& item) {
  return item.Get();
}
// Logs the one error of a call that met unusable entries.
void ReportSkippedItems(const char* operation, std::size_t skipped);
}  // namespace Detail

template <class Item>
concept FindableItem = requires(const Item& item) {
  { Detail::AsFindable(item) } -> std::convertible_to<const SearchSystem::IFindable*>;
};

namespace Searches {

namespace Internal {
inline constexpr std::size_t NO_INDEX = static_cast<std::size_t>(-1);

template <FindableItem Item>
[[nodiscard]] Item FindNearest(const Engine::Vec3& pos, const std::vector<Item>& list, std::size_t skipIndex, float min,
                               float max, bool checkPriority, bool ignoreY) {
  Item best{};
  int bestPriority = INT_MIN;
  float limit = max;
  std::size_t skipped = 0;
  for (std::size_t index = 0; index < list.size(); ++index) {
    if (index == skipIndex) continue;
    const SearchSystem::IFindable* findable = Detail::AsFindable(list[index]);
    if (findable == nullptr) {
      ++skipped;
      continue;
    }
    const float d = Geometry::Distance(pos, findable->Position(), ignoreY);
    if (d < min || d > limit) continue;
    const int priority = findable->Priority();
    if (checkPriority && priority < bestPriority) continue;
    best = list[index];
    bestPriority = priority;
    limit = d;
  }
  if (skipped > 0) Detail::ReportSkippedItems("GetNearestObject", skipped);
  return best;
}
}  // namespace Internal

// The nearest item with min <= d <= max from `pos` (ground-plane d with ignoreY, else 3D); with
// checkPriority an item must also have no lower priority than the best so far. None when no item
// qualifies.
template <FindableItem Item>
[[nodiscard]] Item GetNearestObject(const Engine::Vec3& pos, const std::vector<Item>& list, float min, float max,
                                    bool checkPriority, bool ignoreY) {
  return Internal::FindNearest(pos, list, Internal::NO_INDEX, min, max, checkPriority, ignoreY);
}

// The same from main's position; without includeSelf the first occurrence of `main` in `list` is
// left out of the search.
template <FindableItem Item>
[[nodiscard]] Item GetNearestObject(const Item& main, const std::vector<Item>& list, bool includeSelf, float min,
                                    float max, bool checkPriority, bool ignoreY) {
  const SearchSystem::IFindable* self = Detail::AsFindable(main);
  if (self == nullptr) {
    Detail::ReportSkippedItems("GetNearestObject (the searching item)", 1);
    return Item{};
  }
  // Passing over the first `main` is what searching a copy of the list without it would do.
  std::size_t skipIndex = Internal::NO_INDEX;
  if (!includeSelf) {
    for (std::size_t index = 0; index < list.size(); ++index) {
      if (Detail::AsFindable(list[index]) == self) {
        skipIndex = index;
        break;
      }
    }
  }
  return Internal::FindNearest(self->Position(), list, skipIndex, min, max, checkPriority, ignoreY);
}

// The items of `list`, in list order, with min < d <= max from `pos`.
template <FindableItem Item>
[[nodiscard]] std::vector<Item> GetObjectsAtRange(const Engine::Vec3& pos, const std::vector<Item>& list, float min,
                                                  float max, bool ignoreY) {
  std::vector<Item> found;
  std::size_t skipped = 0;
  for (const Item& item : list) {
    const SearchSystem::IFindable* findable = Detail::AsFindable(item);
    if (findable == nullptr) {
      ++skipped;
      continue;
    }
    const float d2 = Geometry::SquaredDistance(pos, findable->Position(), ignoreY);
    if (d2 > min * min && d2 <= max * max) found.push_back(item);
  }
  if (skipped > 0) Detail::ReportSkippedItems("GetObjectsAtRange", skipped);
  return found;
}

// The same from main's position; without includeSelf the first occurrence of `main` is removed
// from the result.
template <FindableItem Item>
[[nodiscard]] std::vector<Item> GetObjectsAtRange(const Item& main, const std::vector<Item>& list, bool includeSelf,
                                                  float min, float max, bool ignoreY) {
  const SearchSystem::IFindable* self = Detail::AsFindable(main);
  if (self == nullptr) {
    Detail::ReportSkippedItems("GetObjectsAtRange (the searching item)", 1);
    return {};
  }
  std::vector<Item> found = GetObjectsAtRange(self->Position(), list, min, max, ignoreY);
  if (!includeSelf) {
    for (auto it = found.begin(); it != found.end(); ++it) {
      if (Detail::AsFindable(*it) == self) {
        found.erase(it);
        break;
      }
    }
  }
  return found;
}

}  // namespace Searches

}  // namespace DarirUreDuvideder::Utilities
