/*
 * Plans one frame of the finger's slide, from the operation's own projected position to the first
 * target whose progress is below 1. When that target changes, the finger rests in place before the
 * slide goes on.
 */
#include "game/autoplay/XRayRoutine.h"

#include "engine/core/Component.h"
#include "game/operations/xray/XRayOperation.h"

namespace Autoplay {

Gesture XRayRoutine::PlanFor(XRayOperation& operation, const PlanContext& context) {
  const FingerState& finger = context.Finger;
  const Engine::Component* spot = nullptr;
  const IScanSpot* unread = nullptr;
  for (int i = 0; i < operation.TargetCount() && spot == nullptr; ++i) {
    IScanSpot* candidate = operation.TargetAt(i);
    if (candidate != nullptr && candidate->Progress() < 1) {
      spot = dynamic_cast<const Engine::Component*>(candidate);
      unread = candidate;
    }
  }
  Engine::Vec2 start;
  Engine::Vec2 goal;
  if (spot == nullptr || !context.ToScreen(operation.GetTransform().Position(), start) ||
      !context.ToScreen(spot->GetTransform().Position(), goal))
    return finger.Held ? HoldAt(finger.Position, finger.Position) : Waiting(GestureReason::Operation);
  // _current keeps the old spot during the rest, so the condition stays true frame after frame
  // while _held climbs from 0 to HOLD_FRAMES. A lifted finger skips the rest.
  if (finger.Held && unread != _current && _current != nullptr && _held < HOLD_FRAMES) {
    ++_held;
    return HoldAt(finger.Position, finger.Position);
  }
  _current = unread;
  _held = 0;
  return HoldTowards(finger, start, goal, STEP);
}

}  // namespace Autoplay
