#pragma once
// How the scripted player rubs with the defibrillator: it presses beside the rubbing point and
// circles it, a small arc per frame, until the shock; every frame is one drag step. After each
// full circle it lifts the finger and presses again, as a player does, so a press that landed on
// something else (a button still fading out) does not hold the rubbing up. It acts only through
// synthetic pointer input, one event per frame.

#include "engine/core/Math.h"

class CircularMovementOperation;

namespace Engine {
class Camera;
class PointerInput;
}  // namespace Engine

namespace Autoplay {

class CircularRoutine {
 public:
  // Radius of the circle in screen pixels and the arc of one frame in radians (a chord of about
  // 4 px, above the input surface's default cap, so every step counts in full).
  static constexpr float RADIUS = 40;
  static constexpr float STEP_ANGLE = 0.1f;
  // Drag frames of one circle before the finger lifts.
  static constexpr int LOOP_FRAMES = 63;

  // Queues this frame's pointer event around the operation's rubbing point.
  void Step(Engine::PointerInput& input, const Engine::Camera& camera, const CircularMovementOperation& operation);
  void Release(Engine::PointerInput& input);
  [[nodiscard]] bool IsPressed() const { return _pressed; }
  [[nodiscard]] Engine::Vec2 Position() const { return _position; }

 private:
  bool _pressed = false;
  float _angle = 0;
  int _frames = 0;
  Engine::Vec2 _position{0};
};

}  // namespace Autoplay
