/*
 * Gathers static forwarding functions that hold no state and add no checks: arguments go unchanged
 * to the function of the same name in SceneLayout, Geometry, RandomPicks, Searches or Equations,
 * and its result comes straight back. Behaviour is therefore changed in those files, while a
 * changed signature has to be matched here. ParameterData reaches the equation evaluator through
 * this class.
 */
#pragma once
// The toolkit's helpers under the one face the game and its authored data call them by
// (Utilities::Utilities::...). Each concern lives in its own file under game/toolkit/utilities/,
// where its rules are written down:
// - SceneLayout.h: activating lists of objects, laying transforms out on a square grid;
// - Geometry.h: ground-plane vectors and distances, point-in-shape tests, projection, clamping;
// - RandomPicks.h: random positions, shuffles and picks (from the runtime's seeded generator);
// - Searches.h: nearest and in-range searches among IFindable items;
// - Equations.h: the arithmetic of parameter formulas (ParameterData).
// Bad input (a null or destroyed list entry, a grid smaller than asked for) is skipped or refused
// with one logged error per call.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/toolkit/utilities/Equations.h"
#include "game/toolkit/utilities/Geometry.h"
#include "game/toolkit/utilities/RandomPicks.h"
#include "game/toolkit/utilities/SceneLayout.h"
#include "game/toolkit/utilities/Searches.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace DarirUreDuvideder::Utilities {

// The class shares its name with the enclosing namespace. Code inside that namespace, such as
// ParameterData.cpp, writes Utilities::DoEquation and finds the class, while code outside needs
// the name twice.
class Utilities {
 public:
  // Everything here is static, so creating an instance is ruled out at compile time.
  Utilities() = delete;

  // --- Scene objects and layout (SceneLayout.h) ----------------------------------------------
  static void SetActive(std::span<const Engine::Ref<Engine::SceneObject>> list, bool active) {
    SceneLayout::SetActive(list, active);
  }
  // Listed with the layout helpers but forwarded to Geometry, so that is where its rule is found.
  [[nodiscard]] static Engine::Vec3 XZ(const Engine::Vec3& value) { return Geometry::XZ(value); }
  // Takes a flat list; a vector of references converts to the span without copying its elements.
  static void SetSortPositions(std::span<const Engine::Ref<Engine::Transform>> list, int sqrtCellsCount, float size) {
    SceneLayout::SetSortPositions(list, sqrtCellsCount, size);
  }
  // The nested form of the same layout call. The argument's type picks the overload, since a
  // vector of vectors does not convert to the span above.
  static void SetSortPositions(const std::vector<std::vector<Engine::Ref<Engine::Transform>>>& grid, int sqrtCellsCount,
                               float size) {
    SceneLayout::SetSortPositions(grid, sqrtCellsCount, size);
  }

  // --- Distances, shapes, projection and clamping (Geometry.h) --------------------------------
  [[nodiscard]] static float GetDistance2D(const Engine::Transform& t1, const Engine::Transform& t2) {
    return Geometry::GetDistance2D(t1, t2);
  }
  // Same measure for bare positions, for callers that have no Transform at hand.
  [[nodiscard]] static float GetDistance2D(const Engine::Vec3& pos1, const Engine::Vec3& pos2) {
    return Geometry::GetDistance2D(pos1, pos2);
  }
  // includeEquals is false unless passed, so a caller that cares about a distance exactly at the
  // limit should state it.
  [[nodiscard]] static bool IsDistanceLess(const Engine::Vec3& pos1, const Engine::Vec3& pos2, float distance,
                                           bool includeEquals = false) {
    return Geometry::IsDistanceLess(pos1, pos2, distance, includeEquals);
  }
  // Takes the same arguments as IsDistanceLess, so switching between the full and the 2D test
  // changes only the name.
  [[nodiscard]] static bool IsDistanceLess2D(const Engine::Vec3& pos1, const Engine::Vec3& pos2, float distance,
                                             bool includeEquals = false) {
    return Geometry::IsDistanceLess2D(pos1, pos2, distance, includeEquals);
  }
  // The corners go row by row, top pair then bottom pair, not around the outline. All five
  // arguments share one type, so a wrong order compiles without complaint.
  [[nodiscard]] static bool IsPointInQuad(const Engine::Vec3& topLeft, const Engine::Vec3& topRight,
                                          const Engine::Vec3& bottomLeft, const Engine::Vec3& bottomRight,
                                          const Engine::Vec3& pos) {
    return Geometry::IsPointInQuad(topLeft, topRight, bottomLeft, bottomRight, pos);
  }
  // The two positions stand on either side of the radii, whereas IsPointInTriangle takes its point
  // first; mixing up the positions still compiles.
  [[nodiscard]] static bool IsPointInCircle(const Engine::Vec3& pos1, float minRadius, float maxRadius,
                                            const Engine::Vec3& pos2) {
    return Geometry::IsPointInCircle(pos1, minRadius, maxRadius, pos2);
  }
  [[nodiscard]] static bool IsPointInTriangle(const Engine::Vec3& pos, const Engine::Vec3& a, const Engine::Vec3& b,
                                              const Engine::Vec3& c) {
    return Geometry::IsPointInTriangle(pos, a, b, c);
  }
  // The point to place comes last, after the two ends.
  [[nodiscard]] static Engine::Vec3 GetPositionBetweenTwoPoints(const Engine::Vec3& pos0, const Engine::Vec3& pos1,
                                                                const Engine::Vec3& point) {
    return Geometry::GetPositionBetweenTwoPoints(pos0, pos1, point);
  }
  [[nodiscard]] static Engine::Vec3 Clamp(const Engine::Vec3& pos, const Engine::Vec3& first,
                                          const Engine::Vec3& second) {
    return Geometry::Clamp(pos, first, second);
  }

  // --- Random (RandomPicks.h) -------------------------------------------------------------------
  [[nodiscard]] static Engine::Vec2 GetRandomPositionAtQuad(const Engine::Vec2& size) {
    return RandomPicks::GetRandomPositionAtQuad(size);
  }
  // Returns a Vec3 around a given center, unlike the quad version, which takes only a size and
  // returns a Vec2.
  [[nodiscard]] static Engine::Vec3 GetRandomPositionAtCircle(const Engine::Vec3& center, float minRadius,
                                                              float maxRadius) {
    return RandomPicks::GetRandomPositionAtCircle(center, minRadius, maxRadius);
  }
  // Works on the caller's own list through a non-const reference, so the previous order is lost;
  // copy the list first if it is still needed.
  template <class List>
  static void Shuffle(List& list) {
    RandomPicks::Shuffle(list);
  }
  // The source is const and the picks come back as a new list of the same type, so unlike Shuffle
  // this leaves the caller's list as it was.
  template <class List>
  [[nodiscard]] static List GetRandomList(const List& list, int count) {
    return RandomPicks::GetRandomList(list, count);
  }

  // --- Searches (Searches.h) --------------------------------------------------------------------
  template <FindableItem Item>
  [[nodiscard]] static Item GetNearestObject(const Engine::Vec3& pos, const std::vector<Item>& list, float min,
                                             float max, bool checkPriority, bool ignoreY) {
    return Searches::GetNearestObject(pos, list, min, max, checkPriority, ignoreY);
  }
  // Starts from an item instead of a position, and includeSelf says whether that item may be
  // found. The flag stands before the range, and bool and float convert to each other silently, so
  // a misplaced argument can go unnoticed.
  template <FindableItem Item>
  [[nodiscard]] static Item GetNearestObject(const Item& main, const std::vector<Item>& list, bool includeSelf,
                                             float min, float max, bool checkPriority, bool ignoreY) {
    return Searches::GetNearestObject(main, list, includeSelf, min, max, checkPriority, ignoreY);
  }
  // Has no priority flag, unlike the nearest-object search: the only bool is ignoreY.
  template <FindableItem Item>
  [[nodiscard]] static std::vector<Item> GetObjectsAtRange(const Engine::Vec3& pos, const std::vector<Item>& list,
                                                           float min, float max, bool ignoreY) {
    return Searches::GetObjectsAtRange(pos, list, min, max, ignoreY);
  }
  // The item-based form, with includeSelf placed before the range as in GetNearestObject.
  template <FindableItem Item>
  [[nodiscard]] static std::vector<Item> GetObjectsAtRange(const Item& main, const std::vector<Item>& list,
                                                           bool includeSelf, float min, float max, bool ignoreY) {
    return Searches::GetObjectsAtRange(main, list, includeSelf, min, max, ignoreY);
  }

  // --- Equations (Equations.h) ------------------------------------------------------------------
  static bool TryDoEquation(std::string_view equation, float& result) {
    return Equations::TryDoEquation(equation, result);
  }
  // Returns the error text and writes the number to result; ParameterData treats an empty string
  // as success and otherwise ignores result. TryDoEquation reports with a bool instead, for
  // callers that need no reason.
  static std::string DoEquation(std::string_view equation, float& result) {
    return Equations::DoEquation(equation, result);
  }
  [[nodiscard]] static std::vector<std::string> ParseEquation(std::string_view equation) {
    return Equations::ParseEquation(equation);
  }
  // Takes the equation together with a list of the type ParseEquation returns, and answers with a
  // plain yes or no, without a reason.
  [[nodiscard]] static bool IsSuccessEquation(std::string_view equation, const std::vector<std::string>& prms) {
    return Equations::IsSuccessEquation(equation, prms);
  }
};

}  // namespace DarirUreDuvideder::Utilities
