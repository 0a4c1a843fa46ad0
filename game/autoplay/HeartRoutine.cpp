#include "game/autoplay/HeartRoutine.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/operations/heart/HeartRhythmOperation.h"
#include "game/operations/heart/ScanTarget.h"

namespace Autoplay {

Gesture HeartRoutine::PlanFor(HeartRhythmOperation& operation, const PlanContext& context) {
  const FingerState& finger = context.Finger;
  const ScanTarget* next = nullptr;
  for (const auto& spot : operation.RemainingTargets()) {
    if (spot && spot->Owner().ActiveInHierarchy() && spot->Progress() < 1) {
      next = spot.Get();
      break;
    }
  }
  Engine::Vec2 goal;
  // With every spot read the finger just stays.
  if (next == nullptr || !context.ToScreen(next->GetTransform().Position(), goal))
    return finger.Held ? HoldAt(finger.Position, finger.Position) : Waiting(GestureReason::Operation);
  // The finger lands on the scanner (or on the spot when the scanner is not there yet).
  Engine::Vec2 press = goal;
  if (const Instrument* scanner = operation.CurrentInstrument())
    if (!context.ToScreen(scanner->GetTransform().Position(), press)) press = goal;
  return HoldTowards(finger, press, goal, STEP);
}

}  // namespace Autoplay
