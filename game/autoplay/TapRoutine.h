#pragma once
// How the scripted player presses a button: down in the middle of its screen rectangle on one
// frame, up at the same point on the next, then a short pause before the next tap so a tap that
// starts a transition is not repeated while the button is still on screen.

#include "engine/render/DrawList.h"

namespace Engine {
class PointerInput;
}

namespace Autoplay {

class TapRoutine {
 public:
  // Frames to wait after a release before the next press.
  static constexpr int PAUSE = 20;

  // Queues this frame's event for tapping `rect` (window pixels); false while pausing.
  bool Step(Engine::PointerInput& input, const Engine::PixelRect& rect);
  // Lifts the finger when it is down.
  void Release(Engine::PointerInput& input);
  // Counts down the pause; call once per frame.
  void Tick() {
    if (_pause > 0) --_pause;
  }
  [[nodiscard]] bool IsBusy() const { return _pressed || _pause > 0; }

 private:
  bool _pressed = false;
  int _pause = 0;
  Engine::Vec2 _position{0};
};

}  // namespace Autoplay
