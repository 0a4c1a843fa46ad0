/*
 * Names the gesture kinds and reasons as text and builds the plain gestures. Each builder starts
 * from a default Gesture and sets only what its kind uses; progress, step cap and operation names
 * stay at their defaults until the planner fills them in.
 */
#include "game/autoplay/Gesture.h"

namespace Autoplay {

const char* NameOf(GestureKind kind) {
  switch (kind) {
    case GestureKind::Wait:
      return "wait";
    case GestureKind::Tap:
      return "tap";
    case GestureKind::Drag:
      return "drag";
    case GestureKind::Stroke:
      return "stroke";
    case GestureKind::Hold:
      return "hold";
    case GestureKind::Unsupported:
      return "unsupported";
  }
  // Reached only by a value outside the enumerators, since every one of them returns above.
  return "wait";
}

const char* NameOf(GestureReason reason) {
  switch (reason) {
    case GestureReason::None:
      return "none";
    case GestureReason::Start:
      return "start";
    case GestureReason::NextLevel:
      return "next-level";
    case GestureReason::Target:
      return "target";
    case GestureReason::Merge:
      return "merge";
    case GestureReason::Operation:
      return "operation";
    case GestureReason::Busy:
      return "busy";
    case GestureReason::Tutorial:
      return "tutorial";
  }
  return "none";
}

Gesture Waiting(GestureReason reason) {
  Gesture g;
  g.Kind = GestureKind::Wait;
  g.Reason = reason;
  return g;
}

// Both points are set to the same place, so To is also valid for a reader that looks only at the
// end.
Gesture TapAt(GestureReason reason, Engine::Vec2 at) {
  Gesture g;
  g.Kind = GestureKind::Tap;
  g.Reason = reason;
  g.From = at;
  g.To = at;
  return g;
}

Gesture DragBetween(GestureReason reason, Engine::Vec2 from, Engine::Vec2 to) {
  Gesture g;
  g.Kind = GestureKind::Drag;
  g.Reason = reason;
  g.From = from;
  g.To = to;
  return g;
}

// At least one frame is kept, because the performer divides by this count: 0 or -5 becomes 1.
Gesture StrokeAlong(Engine::Vec2 from, Engine::Vec2 to, int frames) {
  Gesture g;
  g.Kind = GestureKind::Stroke;
  g.Reason = GestureReason::Operation;
  g.From = from;
  g.To = to;
  g.Frames = frames < 1 ? 1 : frames;
  return g;
}

Gesture HoldAt(Engine::Vec2 press, Engine::Vec2 move) {
  Gesture g;
  g.Kind = GestureKind::Hold;
  g.Reason = GestureReason::Operation;
  g.From = press;
  g.To = move;
  return g;
}

}  // namespace Autoplay
