/*
 * Plans a drag for the tweezers and taps for the stapler, reading everything from the operation
 * and the finger, with nothing remembered between plans. For the drag, the operation's current
 * state object decides whether the finger heads for a body, heads for the table or rests.
 */
#include "game/autoplay/TweezersRoutine.h"

#include "game/operations/tweezers/TweezersOperation.h"
#include "game/operations/tweezers/TweezersStaplerOperation.h"

namespace Autoplay {

Gesture TweezersRoutine::PlanFor(TweezersOperation& operation, const PlanContext& context) {
  const FingerState& finger = context.Finger;
  const Tweezer* tweezer = operation.GetTweezer();
  Engine::Vec2 press;
  if (tweezer == nullptr || !context.ToScreen(tweezer->GetTransform().Position(), press))
    return finger.Held ? HoldAt(finger.Position, finger.Position) : Waiting(GestureReason::Operation);
  if (!finger.Held) return HoldAt(press, press);
  Tweezers::IState* state = operation.State();
  const Engine::Collider* body = operation.FirstRemainingTarget();
  const TweezersTable* table = operation.Table();
  // Aiming at the finger's own position means no movement. It holds when no state matches, when
  // the state is null, and when a projection below fails, because ToScreen then leaves aim
  // unchanged.
  Engine::Vec2 aim = finger.Position;
  if (dynamic_cast<Tweezers::PickMove*>(state) != nullptr && body != nullptr) {
    (void)context.ToScreen(body->GetTransform().Position(), aim);
  } else if ((dynamic_cast<Tweezers::PullState*>(state) != nullptr ||
              dynamic_cast<Tweezers::MoveToTable*>(state) != nullptr) &&
             table != nullptr) {
    (void)context.ToScreen(table->GetPoint(), aim);
  }
  // Otherwise dipping or laying down: the finger rests where it is.
  return HoldTowards(finger, press, aim, STEP);
}

Gesture TweezersStaplerRoutine::PlanFor(TweezersStaplerOperation& operation, const PlanContext& context) {
  // The empty check must come before front() below, which needs at least one hole.
  if (operation.IsClamping() || operation.OpenHoles().empty()) return Waiting(GestureReason::Operation);
  const Engine::Transform* hole = operation.OpenHoles().front().Get();
  Engine::Vec2 at;
  if (hole == nullptr || !context.ToScreen(hole->Position(), at)) return Waiting(GestureReason::Operation);
  return TapAt(GestureReason::Operation, at);
}

}  // namespace Autoplay
