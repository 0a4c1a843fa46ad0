#pragma once
// Small helpers of the toolkit: activating lists of objects, ground-plane vectors, laying
// transforms out on a square grid, distance and point-in-shape tests, projection and clamping,
// random positions, shuffles and picks, searches among IFindable items, and the arithmetic of
// parameter formulas (ParameterData).
//
// Words used below: "ground plane" is x and z (y ignored), "3D" is all three components; distances
// are Euclidean in single precision. Random draws come from the runtime's generator
// (Engine::Random), so a run started with the same `--seed` draws the same values.
//
// Edge rules, written once:
// - IsDistanceLess compares squares: equal distances count only with includeEquals.
// - GetObjectsAtRange keeps min < d <= max: an item at exactly `min` is left out, one at exactly
//   `max` is kept, and an item at the search position itself (d = 0) never appears.
// - GetNearestObject keeps min <= d <= max (both ends in); among items at the same distance the
//   last one in list order wins. With priority checking an item must be both no farther than the
//   best so far and of no lower priority, so the answer depends on list order.
// - IsPointInQuad tests against each corner's coordinates, not the quad's edges (strict); the
//   circle test is a closed ring; the triangle test is open on the edge opposite `a`.
//
// Bad input: a list entry that is null or destroyed is skipped, with one error logged per call; a
// grid smaller than asked for moves nothing and logs an error.
//
// The searches take lists of pointer-like items (T*, std::shared_ptr<T>, Engine::Ref<T> with T
// an IFindable) and hand back the same kind; "none" is a default-made item (null). Nothing here
// keeps a reference past the call.

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/toolkit/IFindable.h"

#include <algorithm>
#include <climits>
#include <concepts>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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
// Logs the one error of a search call that met unusable entries.
void ReportSkippedItems(const char* operation, std::size_t skipped);
}  // namespace Detail

template <class Item>
concept FindableItem = requires(const Item& item) {
  { Detail::AsFindable(item) } -> std::convertible_to<const SearchSystem::IFindable*>;
};

class Utilities {
 public:
  Utilities() = delete;

  // --- Scene objects and layout --------------------------------------------------------------

  // Sets every object of `list`, in list order, active or inactive.
  static void SetActive(std::span<const Engine::Ref<Engine::SceneObject>> list, bool active);
  // (value.x, 0, value.z).
  [[nodiscard]] static Engine::Vec3 XZ(const Engine::Vec3& value) { return {value.x, 0.0f, value.z}; }
  // Lays the first n² transforms of `list` (n = sqrtCellsCount) out as a row-major n × n grid:
  // entry i·n + j is row i, column j. See the grid overload.
  static void SetSortPositions(std::span<const Engine::Ref<Engine::Transform>> list, int sqrtCellsCount, float size);
  // Moves the transform at row i, column j to world (x0 + j·size, its own y, z0 + i·size), where x0
  // and z0 come from the transform at (0, 0): columns run along x, rows along z, heights are kept.
  static void SetSortPositions(const std::vector<std::vector<Engine::Ref<Engine::Transform>>>& grid, int sqrtCellsCount,
                               float size);

  // --- Distances and shapes -------------------------------------------------------------------

  // Ground-plane distance between two world positions.
  [[nodiscard]] static float GetDistance2D(const Engine::Transform& t1, const Engine::Transform& t2) {
    return GetDistance2D(t1.Position(), t2.Position());
  }
  [[nodiscard]] static float GetDistance2D(const Engine::Vec3& pos1, const Engine::Vec3& pos2);
  // Squared 3D distance below distance² (or equal to it with includeEquals); no square root.
  [[nodiscard]] static bool IsDistanceLess(const Engine::Vec3& pos1, const Engine::Vec3& pos2, float distance,
                                           bool includeEquals = false);
  // The same on the ground plane.
  [[nodiscard]] static bool IsDistanceLess2D(const Engine::Vec3& pos1, const Engine::Vec3& pos2, float distance,
                                             bool includeEquals = false);
  // Strictly right of both left corners, left of both right corners, below both top corners and
  // above both bottom corners (in z).
  [[nodiscard]] static bool IsPointInQuad(const Engine::Vec3& topLeft, const Engine::Vec3& topRight,
                                          const Engine::Vec3& bottomLeft, const Engine::Vec3& bottomRight,
                                          const Engine::Vec3& pos);
  // minRadius² <= squared ground-plane distance of pos1 and pos2 <= maxRadius².
  [[nodiscard]] static bool IsPointInCircle(const Engine::Vec3& pos1, float minRadius, float maxRadius,
                                            const Engine::Vec3& pos2);
  // Barycentric test in 3D: u >= 0, v >= 0 and u + v < 1 (u along c − a, v along b − a). A
  // degenerate triangle contains nothing.
  [[nodiscard]] static bool IsPointInTriangle(const Engine::Vec3& pos, const Engine::Vec3& a, const Engine::Vec3& b,
                                              const Engine::Vec3& c);

  // --- Projection and clamping ----------------------------------------------------------------

  // `point` projected onto the infinite line through pos0 and pos1 (not limited to the segment);
  // pos0 when the two points (nearly) coincide.
  [[nodiscard]] static Engine::Vec3 GetPositionBetweenTwoPoints(const Engine::Vec3& pos0, const Engine::Vec3& pos1,
                                                                const Engine::Vec3& point);
  // Each component clamped between the same components of `first` and `second`, in either order.
  [[nodiscard]] static Engine::Vec3 Clamp(const Engine::Vec3& pos, const Engine::Vec3& first,
                                          const Engine::Vec3& second);

  // --- Random ---------------------------------------------------------------------------------

  // A point with x in [−size.x/2, size.x/2] and y in [−size.y/2, size.y/2], both ends included.
  [[nodiscard]] static Engine::Vec2 GetRandomPositionAtQuad(const Engine::Vec2& size);
  // center plus the ground-plane part of a random unit-sphere direction scaled by a radius drawn
  // from [minRadius, maxRadius]; the height is the centre's. The direction is not flattened back
  // to unit length, so the point can land nearer than minRadius (anywhere within maxRadius).
  [[nodiscard]] static Engine::Vec3 GetRandomPositionAtCircle(const Engine::Vec3& center, float minRadius,
                                                              float maxRadius);
  // Shuffles any indexable list in place: with n = count, while n > 1, k is drawn from [0, n),
  // n goes down by one and the entries at k and n swap.
  template <class List>
  static void Shuffle(List& list);
  // A shuffled copy of `list` cut to its first `count` entries (fewer when the list is shorter,
  // none for a negative count); `list` itself is left alone.
  template <class List>
  [[nodiscard]] static List GetRandomList(const List& list, int count);

  // --- Searches -------------------------------------------------------------------------------

  // The nearest item with min <= d <= max from `pos` (ground-plane d with ignoreY, else 3D); with
  // checkPriority an item must also have no lower priority than the best so far. None when no item
  // qualifies.
  template <FindableItem Item>
  [[nodiscard]] static Item GetNearestObject(const Engine::Vec3& pos, const std::vector<Item>& list, float min,
                                             float max, bool checkPriority, bool ignoreY);
  // The same from main's position; without includeSelf the first occurrence of `main` in `list` is
  // left out of the search.
  template <FindableItem Item>
  [[nodiscard]] static Item GetNearestObject(const Item& main, const std::vector<Item>& list, bool includeSelf,
                                             float min, float max, bool checkPriority, bool ignoreY);
  // The items of `list`, in list order, with min < d <= max from `pos`.
  template <FindableItem Item>
  [[nodiscard]] static std::vector<Item> GetObjectsAtRange(const Engine::Vec3& pos, const std::vector<Item>& list,
                                                           float min, float max, bool ignoreY);
  // The same from main's position; without includeSelf the first occurrence of `main` is removed
  // from the result.
  template <FindableItem Item>
  [[nodiscard]] static std::vector<Item> GetObjectsAtRange(const Item& main, const std::vector<Item>& list,
                                                           bool includeSelf, float min, float max, bool ignoreY);

  // --- Equations (parameter formulas) ----------------------------------------------------------

  // Evaluates an arithmetic expression (see engine/expr/Expression.h); commas are read as decimal
  // points first, so "2,5+1" is 3.5. False, with `result` untouched, when the expression is
  // rejected or its value does not fit a float.
  static bool TryDoEquation(std::string_view equation, float& result);
  // As TryDoEquation, but the evaluator's reason on failure (empty on success) instead of a flag.
  static std::string DoEquation(std::string_view equation, float& result);
  // Splits an equation into tokens: one of * + / - ) ( =, a run of digits, or a placeholder such
  // as "{0}". Commas become points first; everything else (blanks, letters, decimal points) is
  // dropped, so "1.5" gives the two tokens "1" and "5".
  [[nodiscard]] static std::vector<std::string> ParseEquation(std::string_view equation);
  // Whether "expression = expected" holds with prms as the placeholders {0}, {1}, …: the
  // expression's value, written as Engine::Expr::FormatNumber writes it, must equal the expected
  // token exactly. False (logged) for an equation of fewer than two tokens or a placeholder with
  // no argument; false when the evaluator rejects the expression.
  [[nodiscard]] static bool IsSuccessEquation(std::string_view equation, const std::vector<std::string>& prms);

 private:
  static constexpr std::size_t NO_INDEX = static_cast<std::size_t>(-1);
  template <FindableItem Item>
  [[nodiscard]] static Item FindNearest(const Engine::Vec3& pos, const std::vector<Item>& list, std::size_t skipIndex,
                                        float min, float max, bool checkPriority, bool ignoreY);
  template <class Cell>
  static void LayOutGrid(int n, float size, Cell cell, const char* operation);
  [[nodiscard]] static float Distance(const Engine::Vec3& a, const Engine::Vec3& b, bool ignoreY);
  [[nodiscard]] static float SquaredDistance(const Engine::Vec3& a, const Engine::Vec3& b, bool ignoreY);
  static void ReportDeadTransform(const char* operation, int row, int column);
};

// --- Templates ------------------------------------------------------------------------------------

template <class Cell>
void Utilities::LayOutGrid(int n, float size, Cell cell, const char* operation) {
  if (n <= 0) return;
  Engine::Transform* origin = cell(0, 0);
  if (origin == nullptr) {
    ReportDeadTransform(operation, 0, 0);
    return;
  }
  const Engine::Vec3 start = origin->Position();
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      Engine::Transform* t = cell(i, j);
      if (t == nullptr) {
        ReportDeadTransform(operation, i, j);
        continue;
      }
      const float y = t->Position().y;
      t->SetPosition({start.x + static_cast<float>(j) * size, y, start.z + static_cast<float>(i) * size});
    }
  }
}

template <class List>
void Utilities::Shuffle(List& list) {
  using std::swap;
  int n = static_cast<int>(list.size());
  while (n > 1) {
    const int k = Engine::Random::Range(0, n);
    --n;
    swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
  }
}

template <class List>
List Utilities::GetRandomList(const List& list, int count) {
  List copy = list;
  Shuffle(copy);
  const std::size_t keep = count <= 0 ? 0 : std::min(static_cast<std::size_t>(count), copy.size());
  copy.erase(copy.begin() + static_cast<std::ptrdiff_t>(keep), copy.end());
  return copy;
}

template <FindableItem Item>
Item Utilities::FindNearest(const Engine::Vec3& pos, const std::vector<Item>& list, std::size_t skipIndex, float min,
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
    const float d = Distance(pos, findable->Position(), ignoreY);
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

template <FindableItem Item>
Item Utilities::GetNearestObject(const Engine::Vec3& pos, const std::vector<Item>& list, float min, float max,
                                 bool checkPriority, bool ignoreY) {
  return FindNearest(pos, list, NO_INDEX, min, max, checkPriority, ignoreY);
}

template <FindableItem Item>
Item Utilities::GetNearestObject(const Item& main, const std::vector<Item>& list, bool includeSelf, float min,
                                 float max, bool checkPriority, bool ignoreY) {
  const SearchSystem::IFindable* self = Detail::AsFindable(main);
  if (self == nullptr) {
    Detail::ReportSkippedItems("GetNearestObject (the searching item)", 1);
    return Item{};
  }
  // Passing over the first `main` is what searching a copy of the list without it would do.
  std::size_t skipIndex = NO_INDEX;
  if (!includeSelf) {
    for (std::size_t index = 0; index < list.size(); ++index) {
      if (Detail::AsFindable(list[index]) == self) {
        skipIndex = index;
        break;
      }
    }
  }
  return FindNearest(self->Position(), list, skipIndex, min, max, checkPriority, ignoreY);
}

template <FindableItem Item>
std::vector<Item> Utilities::GetObjectsAtRange(const Engine::Vec3& pos, const std::vector<Item>& list, float min,
                                               float max, bool ignoreY) {
  std::vector<Item> found;
  std::size_t skipped = 0;
  for (const Item& item : list) {
    const SearchSystem::IFindable* findable = Detail::AsFindable(item);
    if (findable == nullptr) {
      ++skipped;
      continue;
    }
    const float d2 = SquaredDistance(pos, findable->Position(), ignoreY);
    if (d2 > min * min && d2 <= max * max) found.push_back(item);
  }
  if (skipped > 0) Detail::ReportSkippedItems("GetObjectsAtRange", skipped);
  return found;
}

template <FindableItem Item>
std::vector<Item> Utilities::GetObjectsAtRange(const Item& main, const std::vector<Item>& list, bool includeSelf,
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

}  // namespace DarirUreDuvideder::Utilities
