/*
 * Switches lists of scene objects on or off and places transforms on a square grid. Both
 * SetSortPositions overloads check their sizes first, then hand LayOutGrid a lookup from row and
 * column to transform, so the placement rule exists once.
 */
#include "game/toolkit/utilities/SceneLayout.h"

#include "engine/core/Log.h"
#include "game/toolkit/utilities/Searches.h"

#include <cstddef>

namespace DarirUreDuvideder::Utilities::SceneLayout {

namespace {

void ReportDeadTransform(const char* operation, int row, int column) {
  Engine::Log::Error("Utilities::{}: the transform at row {}, column {} is missing or destroyed", operation, row,
                     column);
}

// `cell` must return the transform at a row and column, or null when it is gone. It is called for
// all n × n cells, so the caller checks the bounds beforehand.
template <class Cell>
void LayOutGrid(int n, float size, Cell cell, const char* operation) {
  if (n <= 0) return;
  Engine::Transform* origin = cell(0, 0);
  // Without the first transform there is no corner to measure from, so nothing moves.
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
        // The other cells keep their places; the gap is not closed up.
        continue;
      }
      const float y = t->Position().y;
      // With start x 2, start z 3 and size 1.5, row 1, column 2 lands at x 5, z 4.5.
      t->SetPosition({start.x + static_cast<float>(j) * size, y, start.z + static_cast<float>(i) * size});
    }
  }
}

}  // namespace

void SetActive(std::span<const Engine::Ref<Engine::SceneObject>> list, bool active) {
  std::size_t skipped = 0;
  for (const auto& ref : list) {
    if (Engine::SceneObject* object = ref.Get()) {
      object->SetActive(active);
    } else {
      ++skipped;
    }
  }
  if (skipped > 0) Detail::ReportSkippedItems("SetActive", skipped);
}

void SetSortPositions(std::span<const Engine::Ref<Engine::Transform>> list, int sqrtCellsCount, float size) {
  // Tested before the cast below, which would turn a negative count into a huge unsigned one.
  if (sqrtCellsCount < 0) {
    Engine::Log::Error("Utilities::SetSortPositions: a grid of {} cells a side cannot be laid out", sqrtCellsCount);
    return;
  }
  const auto n = static_cast<std::size_t>(sqrtCellsCount);
  // A side of 3 needs 9 entries; entries beyond those stay untouched. A side of 0 passes here and
  // LayOutGrid returns at once.
  if (list.size() < n * n) {
    Engine::Log::Error("Utilities::SetSortPositions: a {0} x {0} grid needs {1} transforms, the list has {2}", n, n * n,
                       list.size());
    return;
  }
  LayOutGrid(
      sqrtCellsCount, size,
      [&](int i, int j) { return list[static_cast<std::size_t>(i) * n + static_cast<std::size_t>(j)].Get(); },
      "SetSortPositions");
}

void SetSortPositions(const std::vector<std::vector<Engine::Ref<Engine::Transform>>>& grid, int sqrtCellsCount,
                      float size) {
  if (sqrtCellsCount < 0) {
    Engine::Log::Error("Utilities::SetSortPositions: a grid of {} cells a side cannot be laid out", sqrtCellsCount);
    return;
  }
  const auto n = static_cast<std::size_t>(sqrtCellsCount);
  bool fits = grid.size() >= n;
  // `fits` in the loop condition keeps grid[i] from being read when there are too few rows.
  for (std::size_t i = 0; fits && i < n; ++i) fits = grid[i].size() >= n;
  if (!fits) {
    Engine::Log::Error("Utilities::SetSortPositions: the grid is smaller than {0} x {0}", n);
    return;
  }
  LayOutGrid(
      sqrtCellsCount, size,
      [&](int i, int j) { return grid[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)].Get(); },
      "SetSortPositions");
}

}  // namespace DarirUreDuvideder::Utilities::SceneLayout
