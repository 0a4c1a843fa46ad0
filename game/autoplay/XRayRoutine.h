#pragma once
// How the x-ray tablet is played: the finger goes down at the bottom of the patient, away from
// the spots, and slides to the first spot not yet read, a few pixels per frame; it holds there
// until the spot is read, takes a short look at the check mark, and slides on to the next, in the
// operation's order. The spots' places are where a player sees them (their screen projections).

#include "game/autoplay/OperationRoutine.h"

class IScanSpot;
class XRayOperation;

namespace Autoplay {

class XRayRoutine : public OperationRoutine<XRayOperation> {
 public:
  // Screen pixels per frame of a slide.
  static constexpr float STEP = 12;
  // Frames the finger stays on a spot once it is read (the check mark shows meanwhile).
  static constexpr int HOLD_FRAMES = 20;

  void Reset() override {
    _current = nullptr;
    _held = 0;
  }

 protected:
  [[nodiscard]] Gesture PlanFor(XRayOperation& operation, const PlanContext& context) override;

 private:
  const IScanSpot* _current = nullptr;  // identity only, never dereferenced
  int _held = 0;
};

}  // namespace Autoplay
