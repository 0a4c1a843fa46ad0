#pragma once
// How a swipe operation (a cut, a stitch row, a catheter push) is played: a stroke along the
// incision line from its start to its end on screen, at a hand's pace (STROKE_FRAMES frames from
// end to end), when that line runs a way the operation accepts and both of its ends are on the
// input surface; else a stroke in its first accepted direction across the middle of the surface.
// Strokes repeat until the operation completes: how much one stroke cuts is the input values'
// business (each frame counts up to the surface's cap).

#include "game/autoplay/OperationRoutine.h"
#include "game/input/UIInput.h"

class SwipeOperation;

namespace Autoplay {

class SwipeRoutine : public OperationRoutine<SwipeOperation> {
 public:
  // Frames of one stroke: about half a second at 60 fps.
  static constexpr int STROKE_FRAMES = 30;

  // The screen direction of a drag class (components -1, 0 or 1; Down for no movement is (0, -1)).
  [[nodiscard]] static Engine::Vec2 DirectionOf(InputType type);

 protected:
  [[nodiscard]] Gesture PlanFor(SwipeOperation& operation, const PlanContext& context) override;
};

}  // namespace Autoplay
