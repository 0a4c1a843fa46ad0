#pragma once
// How the saw is played: the finger goes down on the input surface and drags back and forth, a
// few pixels per frame, in the saw's first accepted direction and, when the saw also accepts it,
// its opposite (otherwise it lifts at the end of each stroke and presses again further back).
// Sawing counts the time spent dragging, so the finger keeps moving while it is down.

#include "game/autoplay/OperationRoutine.h"
#include "game/input/UIInput.h"

#include <vector>

class SawOperation;

namespace Autoplay {

class SawRoutine : public OperationRoutine<SawOperation> {
 public:
  // Screen pixels per frame along each moving axis.
  static constexpr float STEP = 3;
  // Frames of one stroke before the direction turns (or the finger lifts); fewer on a surface
  // too small for them.
  static constexpr int STROKE_FRAMES = 30;

  // The opposite drag class (Up for Down, UpLeft for DownRight, ...).
  [[nodiscard]] static InputType Opposite(InputType type);

  // The next gesture for sawing in `accepted` (the saw's drag classes).
  [[nodiscard]] Gesture Plan(const std::vector<InputType>& accepted, const PlanContext& context);
  using OperationRoutine<SawOperation>::Plan;

  void Reset() override {
    _backwards = false;
    _strokeFrames = 0;
  }

 protected:
  [[nodiscard]] Gesture PlanFor(SawOperation& operation, const PlanContext& context) override;

 private:
  bool _backwards = false;
  int _strokeFrames = 0;
};

}  // namespace Autoplay
