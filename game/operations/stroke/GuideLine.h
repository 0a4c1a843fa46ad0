#pragma once
// The guide line of the incisions: a two-point line over the part of the path still to be cut,
// from the end point to the path point of the current progress, both raised above the path, with
// a texture that crawls along it.

#include "engine/core/Math.h"
#include "engine/render/LineRenderer.h"

namespace GuideLine {

// Puts the two points for `progress` (clamped to [0, 1]) on the path from `start` to `end`, raised
// by `offsetY` world units, and advances `textureOffset` by `speed` (texture units per second)
// times the frame time into the line's material.
void Update(Engine::LineRenderer& line, const Engine::Vec3& start, const Engine::Vec3& end, float progress, float speed,
            float offsetY, float& textureOffset);

}  // namespace GuideLine
