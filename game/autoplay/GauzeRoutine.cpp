#include "game/autoplay/GauzeRoutine.h"

#include "engine/core/SceneObject.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "game/operations/gauze/BlotWithGauzeOperation.h"

#include <algorithm>

namespace Autoplay {

bool GauzeRoutine::Step(Engine::PointerInput& input, const BlotWithGauzeOperation& operation) {
  const TexturePainter* painter = operation.Painter();
  const Engine::Camera* camera = Engine::Camera::Main();
  if (painter == nullptr || painter->Mesh() == nullptr || camera == nullptr || !painter->Mesh()->GetMesh())
    return false;
  Engine::Vec3 min, max;
  painter->Mesh()->GetMesh()->Bounds(min, max);
  const Engine::Transform& area = painter->Mesh()->GetTransform();
  // A zigzag over the inner part of the area: rows along x, from the far edge to the near one.
  const int row = (_frame / FRAMES_PER_ROW) % ROWS;
  const float along = static_cast<float>(_frame % FRAMES_PER_ROW) / static_cast<float>(FRAMES_PER_ROW - 1);
  const float across = (static_cast<float>(row) + 0.5f) / static_cast<float>(ROWS);
  const float tx = row % 2 == 0 ? along : 1 - along;
  const Engine::Vec3 local(min.x + (max.x - min.x) * (0.04f + 0.92f * tx), max.y,
                           max.z - (max.z - min.z) * (0.04f + 0.92f * across));
  const Engine::Vec3 screen = camera->WorldToScreenPoint(area.TransformPoint(local));
  const Engine::Vec2 next(screen.x, screen.y);
  // Each row starts with a fresh press: a press that something else took (a target button still
  // shrinking away under the finger) would otherwise hold the whole wipe.
  if (_pressed && _frame % FRAMES_PER_ROW == 0 && _frame > 0 && !_liftedForRow) {
    input.PointerUp(0, _position);
    _pressed = false;
    _liftedForRow = true;
    return true;
  }
  _liftedForRow = false;
  if (!_pressed) {
    input.PointerDown(0, next);
    _pressed = true;
  } else {
    input.PointerMove(0, next);
  }
  _position = next;
  ++_frame;
  return true;
}

void GauzeRoutine::Release(Engine::PointerInput& input) {
  if (!_pressed) return;
  input.PointerUp(0, _position);
  _pressed = false;
}

}  // namespace Autoplay
