#pragma once
// How the heart scan is played: the finger goes down on the scanner and drags it, a few pixels
// per frame, to the first spot not yet read, holds still there until the spot is read and gone,
// and moves on to the next. The spots' places are where a player sees them on screen.

#include "game/autoplay/OperationRoutine.h"

class HeartRhythmOperation;

namespace Autoplay {

class HeartRoutine : public OperationRoutine<HeartRhythmOperation> {
 public:
  // Screen pixels per frame the finger moves towards the next spot.
  static constexpr float STEP = 8;

 protected:
  [[nodiscard]] Gesture PlanFor(HeartRhythmOperation& operation, const PlanContext& context) override;
};

}  // namespace Autoplay
