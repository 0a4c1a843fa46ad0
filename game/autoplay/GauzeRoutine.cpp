/*
 * Turns the painted mesh's bounds into one screen stroke per call and steps a row counter, so
 * successive calls sweep the area. The counter wraps after the last row, and the sweep starts over
 * for as long as the operation asks for gestures.
 */
#include "game/autoplay/GauzeRoutine.h"

#include "engine/core/SceneObject.h"
#include "game/operations/gauze/BlotWithGauzeOperation.h"

namespace Autoplay {

Gesture GauzeRoutine::PlanFor(BlotWithGauzeOperation& operation, const PlanContext& context) {
  const TexturePainter* painter = operation.Painter();
  if (painter == nullptr || painter->Mesh() == nullptr || !painter->Mesh()->GetMesh()) {
    Gesture g;
    g.Kind = GestureKind::Unsupported;
    return g;
  }
  Engine::Vec3 min, max;
  painter->Mesh()->GetMesh()->Bounds(min, max);
  const Engine::Transform& area = painter->Mesh()->GetTransform();
  // A zigzag over the inner part of the area: rows along x, from the far edge to the near one.
  const int row = _row % ROWS;
  // Aims at the middle of the row: row 0 gives 0.5 / 14, about 0.036, and row 13 about 0.964.
  const float across = (static_cast<float>(row) + 0.5f) / static_cast<float>(ROWS);
  const auto pointAt = [&](float along) {
    const float tx = row % 2 == 0 ? along : 1 - along;
    return area.TransformPoint(Engine::Vec3(min.x + (max.x - min.x) * (0.04f + 0.92f * tx), max.y,
                                            max.z - (max.z - min.z) * (0.04f + 0.92f * across)));
  };
  Engine::Vec2 from;
  Engine::Vec2 to;
  if (!context.ToScreen(pointAt(0), from) || !context.ToScreen(pointAt(1), to)) {
    Gesture g;
    g.Kind = GestureKind::Unsupported;
    return g;
  }
  // Counted only once both ends project to the screen, so a failed call leaves the same row next.
  ++_row;
  return StrokeAlong(from, to, FRAMES_PER_ROW);
}

}  // namespace Autoplay
