/*
 * Taps the point the operation asks for, and waits while a step runs or the point is absent or
 * cannot be projected.
 */
#include "game/autoplay/StapleRoutine.h"

#include "game/operations/tap/TapOperation.h"

namespace Autoplay {

Gesture StapleRoutine::PlanFor(TapOperation& operation, const PlanContext& context) {
  if (operation.IsStepRunning()) return Waiting(GestureReason::Operation);
  const std::optional<Engine::Vec3> point = operation.TapPoint();
  Engine::Vec2 at;
  if (!point || !context.ToScreen(*point, at)) return Waiting(GestureReason::Operation);
  return TapAt(GestureReason::Operation, at);
}

}  // namespace Autoplay
