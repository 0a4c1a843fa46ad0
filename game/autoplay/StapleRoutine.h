#pragma once
// How the scripted player performs a tap operation (the incision stapler among them): it taps the
// point the operation asks for next (the next staple position, or where the hint points), down on
// one frame and up on the next, and then waits, as a player watching the stapler would, until the
// step has played before tapping again. It acts only through synthetic pointer input.

#include "engine/core/Math.h"

namespace Engine {
class PointerInput;
}
class TapOperation;

namespace Autoplay {

class StapleRoutine {
 public:
  // Queues this frame's pointer event for `operation`; nothing while its step plays or when it
  // has no point left to tap.
  void Step(Engine::PointerInput& input, const TapOperation& operation);
  // Lifts the finger when it is down (the operation ended).
  void Release(Engine::PointerInput& input);
  [[nodiscard]] bool IsPressed() const { return _pressed; }

 private:
  bool _pressed = false;
  Engine::Vec2 _position{0};
};

}  // namespace Autoplay
