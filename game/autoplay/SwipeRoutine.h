#pragma once
// How the scripted player performs a swipe operation: press on the input surface, drag in the
// operation's first accepted direction a few pixels per frame, lift before leaving the surface and
// press again further back, until the operation completes. It acts only through synthetic pointer
// input, one event per frame.

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "game/inventory/UIInput.h"

namespace Engine {
class PointerInput;
}

namespace Autoplay {

class SwipeRoutine {
 public:
  // Screen pixels per frame along each moving axis; the input surface caps a step's magnitude at
  // its sensitivity (3 by default), so larger steps would not cut faster.
  static constexpr float STEP = 3;

  // Queues this frame's pointer event for dragging `direction` across `surface` (window pixels).
  void Step(Engine::PointerInput& input, const Engine::PixelRect& surface, InputType direction);
  // Lifts the finger when it is down (the operation ended).
  void Release(Engine::PointerInput& input);
  [[nodiscard]] bool IsPressed() const { return _pressed; }

  // The screen direction of a drag class (components -1, 0 or 1; Down for no movement is (0, -1)).
  [[nodiscard]] static Engine::Vec2 DirectionOf(InputType type);

 private:
  bool _pressed = false;
  Engine::Vec2 _position{0};
};

}  // namespace Autoplay
