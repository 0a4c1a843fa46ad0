#include "game/autoplay/CircularRoutine.h"

#include "game/operations/circular/CircularMovementOperation.h"

#include <cmath>

namespace Autoplay {

Gesture CircularRoutine::PlanFor(CircularMovementOperation& operation, const PlanContext& context) {
  Engine::Vec2 centre;
  if (!context.ToScreen(operation.InitPosition(), centre)) {
    Gesture g;
    g.Kind = GestureKind::Unsupported;
    return g;
  }
  if (context.Finger.Held && _frames >= LOOP_FRAMES) return Waiting(GestureReason::Operation);  // lift
  if (!context.Finger.Held) {
    _angle = 0;
    _frames = 0;
  } else {
    _angle = std::fmod(_angle + STEP_ANGLE, 6.2831853f);
    ++_frames;
  }
  // The circle is as big a share of any screen as on the tuned window, so the rub takes as long.
  const float radius = context.DragUnitsPerPixel > 0 ? RADIUS / context.DragUnitsPerPixel : RADIUS;
  const Engine::Vec2 at = centre + Engine::Vec2(std::cos(_angle), std::sin(_angle)) * radius;
  return HoldAt(at, at);
}

}  // namespace Autoplay
