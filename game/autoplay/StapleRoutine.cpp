/*
 * Each tap takes two Steps. The lift comes first, before the operation or camera is looked at, so
 * a finger that is down always comes up on the next Step, at the pixel it pressed.
 */
#include "game/autoplay/StapleRoutine.h"

#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "game/operations/tap/TapOperation.h"

namespace Autoplay {

void StapleRoutine::Step(Engine::PointerInput& input, const TapOperation& operation) {
  if (_pressed) {
    Release(input);
    return;
  }
  if (operation.IsStepRunning()) return;
  const std::optional<Engine::Vec3> point = operation.TapPoint();
  const Engine::Camera* camera = Engine::Camera::Main();
  if (!point || camera == nullptr) return;
  const Engine::Vec3 screen = camera->WorldToScreenPoint(*point);
  // A point with negative depth is not tapped; nothing is queued, and the next Step asks again.
  if (screen.z < 0) return;
  _position = Engine::Vec2(screen.x, screen.y);
  input.PointerDown(0, _position);
  _pressed = true;
}

void StapleRoutine::Release(Engine::PointerInput& input) {
  if (!_pressed) return;
  input.PointerUp(0, _position);
  _pressed = false;
}

}  // namespace Autoplay
