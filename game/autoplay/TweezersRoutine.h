#pragma once
// How the scripted player performs the tweezers and the tweezers stapler, through synthetic
// pointer input only (one event per frame), as a player would:
//   tweezers: press where the tweezers are, slide the finger to the first remaining body, hold
//   still while they dip and close, keep sliding towards the tray (the leash holds the tweezers
//   back until the body comes free), slide on to the tray's next point, hold while it is laid
//   down, and on to the next body;
//   tweezers stapler: tap the first open hole, wait for the clamp, tap the next one.
// The finger moves at most STEP pixels per frame, so the instrument visibly follows it.

#include "engine/core/Math.h"

class TweezersOperation;
class TweezersStaplerOperation;

namespace Engine {
class PointerInput;
}

namespace Autoplay {

class TweezersRoutine {
 public:
  // Screen pixels the finger slides per frame.
  static constexpr float STEP = 12;
  // Frames between a released tap and the next press.
  static constexpr int TAP_PAUSE = 6;

  void Step(Engine::PointerInput& input, TweezersOperation& operation);
  void Step(Engine::PointerInput& input, TweezersStaplerOperation& operation);
  // Lifts the finger when it is down (the operation ended).
  void Release(Engine::PointerInput& input);

 private:
  void SlideTowards(Engine::PointerInput& input, Engine::Vec2 aim);

  bool _pressed = false;
  Engine::Vec2 _position{0};
  int _pause = 0;
};

}  // namespace Autoplay
