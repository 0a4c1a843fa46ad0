#pragma once
// Switching lists of scene objects on and off, and laying transforms out on a square grid. A list
// entry that is null or destroyed is skipped, with one error logged per call; a grid smaller than
// asked for moves nothing and logs an error.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <span>
#include <vector>

namespace DarirUreDuvideder::Utilities::SceneLayout {

// Sets every object of `list`, in list order, active or inactive.
void SetActive(std::span<const Engine::Ref<Engine::SceneObject>> list, bool active);
// Lays the first n² transforms of `list` (n = sqrtCellsCount) out as a row-major n × n grid:
// entry i·n + j is row i, column j. See the grid overload.
void SetSortPositions(std::span<const Engine::Ref<Engine::Transform>> list, int sqrtCellsCount, float size);
// Moves the transform at row i, column j to world (x0 + j·size, its own y, z0 + i·size), where x0
// and z0 come from the transform at (0, 0): columns run along x, rows along z, heights are kept.
void SetSortPositions(const std::vector<std::vector<Engine::Ref<Engine::Transform>>>& grid, int sqrtCellsCount,
                      float size);

}  // namespace DarirUreDuvideder::Utilities::SceneLayout
