/*
 * Drags one finger from spot to spot without lifting. Each Step searches the targets again from
 * the first, so progress is read from the spots themselves and a spot that falls below 1 again is
 * revisited.
 */
#include "game/autoplay/XRayRoutine.h"

#include "engine/core/Component.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "game/operations/xray/XRayOperation.h"

#include <glm/geometric.hpp>

namespace Autoplay {

bool XRayRoutine::Step(Engine::PointerInput& input, const XRayOperation& operation) {
  const Engine::Camera* camera = Engine::Camera::Main();
  if (camera == nullptr) return false;
  const Engine::Component* spot = nullptr;
  const IScanSpot* unread = nullptr;
  for (int i = 0; i < operation.TargetCount() && spot == nullptr; ++i) {
    IScanSpot* candidate = operation.TargetAt(i);
    if (candidate != nullptr && candidate->Progress() < 1) {
      // The transform comes from the component side of the spot; a target that is no component
      // gives null here and the search goes on.
      spot = dynamic_cast<const Engine::Component*>(candidate);
      unread = candidate;
    }
  }
  if (spot == nullptr) return false;
  // When the first unread spot changes, the finger repeats its position for 20 Steps and slides on
  // the 21st. With the finger up there is no hold, so a spot remembered from before a Release
  // causes no delay.
  if (_pressed && unread != _current && _current != nullptr && _held < HOLD_FRAMES) {
    ++_held;
    input.PointerMove(0, _position);
    return true;
  }
  _current = unread;
  _held = 0;
  const Engine::Vec3 screen = camera->WorldToScreenPoint(spot->GetTransform().Position());
  const Engine::Vec2 goal(screen.x, screen.y);
  if (!_pressed) {
    // The finger goes down away from the spots, at the bottom of the patient, and slides in.
    const Engine::Vec3 start = camera->WorldToScreenPoint(operation.GetTransform().Position());
    _position = {start.x, start.y};
    input.PointerDown(0, _position);
    _pressed = true;
    return true;
  }
  const Engine::Vec2 d = goal - _position;
  const float distance = glm::length(d);
  _position = distance <= STEP ? goal : _position + d / distance * STEP;
  input.PointerMove(0, _position);
  return true;
}

void XRayRoutine::Release(Engine::PointerInput& input) {
  if (!_pressed) return;
  input.PointerUp(0, _position);
  _pressed = false;
}

}  // namespace Autoplay
