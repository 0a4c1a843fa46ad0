/*
 * Plays a saw by moving the held finger a fixed step per plan, then turning round or lifting at
 * the end of each stroke. PlanFor hands the operation's accepted drag classes to Plan, which
 * counts moves in _strokeFrames and keeps the direction in _backwards. Both start afresh whenever
 * the finger is up.
 */
#include "game/autoplay/SawRoutine.h"

#include "game/autoplay/SwipeRoutine.h"
#include "game/operations/saw/SawOperation.h"
// SwipeRoutine's base casts to SwipeOperation; the web build's compiler needs it whole here.
#include "game/operations/stroke/SwipeOperation.h"

#include <algorithm>

namespace Autoplay {

InputType SawRoutine::Opposite(InputType type) {
  switch (type) {
    case InputType::Up:
      return InputType::Down;
    case InputType::Right:
      return InputType::Left;
    case InputType::Down:
      return InputType::Up;
    case InputType::Left:
      return InputType::Right;
    case InputType::UpRight:
      return InputType::DownLeft;
    case InputType::DownRight:
      return InputType::UpLeft;
    case InputType::DownLeft:
      return InputType::UpRight;
    case InputType::UpLeft:
      return InputType::DownRight;
  }
  return InputType::Up;
}

Gesture SawRoutine::PlanFor(SawOperation& operation, const PlanContext& context) {
  return Plan(operation.InputTypes(), context);
}

Gesture SawRoutine::Plan(const std::vector<InputType>& accepted, const PlanContext& context) {
  if (!context.HasSurface() || accepted.empty()) {
    Gesture g;
    g.Kind = GestureKind::Unsupported;
    return g;
  }
  const Engine::PixelRect& surface = context.Surface;
  const InputType forward = accepted.front();
  // Only the first class and its opposite matter: {Left, Right} goes back and forth, {Up, Left}
  // strokes upwards only.
  const bool pingPong = std::find(accepted.begin(), accepted.end(), Opposite(forward)) != accepted.end();
  const Engine::Vec2 d = SwipeRoutine::DirectionOf(forward);
  const Engine::Vec2 centre(surface.X + surface.W * 0.5f, surface.Y + surface.H * 0.5f);
  // A stroke is STROKE_FRAMES steps long, centred on the surface, and shortened to stay inside
  // its middle 80 % on a small surface.
  const float room = 0.8f * std::min(surface.W, surface.H);
  // A smaller side of 50 pixels gives room 40 and 13 steps; one of 200 gives 53, cut to 30. The
  // lower bound of 1 keeps a tiny surface from having strokes without movement.
  const int strokeFrames = std::clamp(static_cast<int>(room / STEP), 1, STROKE_FRAMES);
  const Engine::Vec2 start = centre - d * (STEP * static_cast<float>(strokeFrames) * 0.5f);
  const FingerState& finger = context.Finger;
  if (!finger.Held) {
    _backwards = false;
    _strokeFrames = 0;
    return HoldAt(start, start);
  }
  // Checked before moving, so a stroke has exactly strokeFrames moves. A turn falls through to the
  // move below, so the finger does not stand still for a frame.
  if (_strokeFrames >= strokeFrames) {
    _strokeFrames = 0;
    if (!pingPong) return Waiting(GestureReason::Operation);  // lift, and press again further back
    _backwards = !_backwards;
  }
  ++_strokeFrames;
  return HoldAt(start, finger.Position + (_backwards ? -d : d) * STEP);
}

}  // namespace Autoplay
