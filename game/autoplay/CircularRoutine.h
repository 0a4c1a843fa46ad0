#pragma once
// How the defibrillator is rubbed: the finger presses beside the rubbing point and circles it, a
// small arc per frame, until the shock. After each full circle it lifts and presses again, as a
// player does, so a press that landed on something else (a button still fading out) does not
// hold the rubbing up.

#include "game/autoplay/OperationRoutine.h"

class CircularMovementOperation;

namespace Autoplay {

class CircularRoutine : public OperationRoutine<CircularMovementOperation> {
 public:
  // Radius of the circle in pixels of the tuned window (see UIInput; the same share of any
  // screen) and the arc of one frame in radians (a chord of about 4 px, above the input surface's
  // default cap, so every step counts in full).
  static constexpr float RADIUS = 40;
  static constexpr float STEP_ANGLE = 0.1f;
  // Drag frames of one circle before the finger lifts.
  static constexpr int LOOP_FRAMES = 63;

  void Reset() override {
    _angle = 0;
    _frames = 0;
  }

 protected:
  [[nodiscard]] Gesture PlanFor(CircularMovementOperation& operation, const PlanContext& context) override;

 private:
  float _angle = 0;
  int _frames = 0;
};

}  // namespace Autoplay
