#pragma once
// How the tweezers and the tweezers stapler are played, as a player would:
//   tweezers: press where the tweezers are, slide the finger to the first remaining body, hold
//   still while they dip and close, keep sliding towards the tray (the leash holds the tweezers
//   back until the body comes free), slide on to the tray's next point, hold while it is laid
//   down, and on to the next body; the finger moves at most STEP pixels per frame, so the
//   instrument visibly follows it;
//   tweezers stapler: tap the first open hole, wait for the clamp, tap the next one.

#include "game/autoplay/OperationRoutine.h"

class TweezersOperation;
class TweezersStaplerOperation;

namespace Autoplay {

class TweezersRoutine : public OperationRoutine<TweezersOperation> {
 public:
  // Screen pixels the finger slides per frame.
  static constexpr float STEP = 12;

 protected:
  [[nodiscard]] Gesture PlanFor(TweezersOperation& operation, const PlanContext& context) override;
};

class TweezersStaplerRoutine : public OperationRoutine<TweezersStaplerOperation> {
 protected:
  [[nodiscard]] Gesture PlanFor(TweezersStaplerOperation& operation, const PlanContext& context) override;
};

}  // namespace Autoplay
