/*
 * Drags pointer 0 in a circle around an operation's on-screen position, one input event per Step:
 * a press at angle 0, LOOP_FRAMES moves, a release, then the cycle starts over.
 */
#include "game/autoplay/CircularRoutine.h"

#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "game/operations/circular/CircularMovementOperation.h"

#include <cmath>

namespace Autoplay {

void CircularRoutine::Step(Engine::PointerInput& input, const Engine::Camera& camera,
                           const CircularMovementOperation& operation) {
  // Projected on each step, so the circle follows the camera.
  const Engine::Vec3 c = camera.WorldToScreenPoint(operation.InitPosition());
  const Engine::Vec2 centre(c.x, c.y);
  if (_pressed && _frames >= LOOP_FRAMES) {
    input.PointerUp(0, _position);
    _pressed = false;
    return;
  }
  if (!_pressed) {
    _angle = 0;
    _frames = 0;
  } else {
    // Wrapping at a full turn keeps the angle small.
    _angle = std::fmod(_angle + STEP_ANGLE, 6.2831853f);
    ++_frames;
  }
  _position = centre + Engine::Vec2(std::cos(_angle), std::sin(_angle)) * RADIUS;
  if (!_pressed) {
    input.PointerDown(0, _position);
    _pressed = true;
    return;
  }
  input.PointerMove(0, _position);
}

void CircularRoutine::Release(Engine::PointerInput& input) {
  // Lets a caller stop mid-circle without leaving the pointer held down; harmless when it is not
  // pressed.
  if (!_pressed) return;
  input.PointerUp(0, _position);
  _pressed = false;
}

}  // namespace Autoplay
