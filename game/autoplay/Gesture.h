#pragma once
// What a finger should do next, as the gesture planner decides it and the scripted player (or a
// person outside the game) performs it. Points are window pixels with the origin at the
// bottom-left, y up (as PointerInput takes them).

#include "engine/core/Math.h"

#include <string_view>

namespace Autoplay {

enum class GestureKind {
  Wait,         // nothing to do this moment (a held finger lifts); ask again later
  Tap,          // down and up at From
  Drag,         // down at From, move to To, up there
  Stroke,       // down at From, move to To evenly over Frames frames, up there
  Hold,         // keep the finger down: press at From when it is up, else move it to To; ask again next frame
  Unsupported,  // an operation runs that no plan covers (OperationType names it)
};

enum class GestureReason {
  None,
  Start,      // the start button
  NextLevel,  // the next-level button
  Target,     // a lit target button
  Merge,      // two equal inventory items
  Operation,  // the running operation
  Busy,       // something is under way (a chosen slot, a tween, the end-of-level window)
  Tutorial,   // a tutorial window: read it, then tap it away
};

struct Gesture {
  GestureKind Kind = GestureKind::Wait;
  GestureReason Reason = GestureReason::None;
  Engine::Vec2 From{0};
  Engine::Vec2 To{0};
  // Stroke: frames the move from From to To takes (about half a second at 60 fps, as a hand moves).
  int Frames = 0;
  // Stroke: the largest movement along either axis per frame that counts in full (window pixels).
  float StepCap = 0;
  // Operation gestures: the running operation's progress (1 or more once done).
  float Progress = 0;
  // Operation gestures: the running operation's registered type and object name (valid while
  // that object lives).
  std::string_view OperationType;
  std::string_view ObjectName;
};

[[nodiscard]] const char* NameOf(GestureKind kind);
[[nodiscard]] const char* NameOf(GestureReason reason);

// The plain gestures, for the planner and the routines.
[[nodiscard]] Gesture Waiting(GestureReason reason);
[[nodiscard]] Gesture TapAt(GestureReason reason, Engine::Vec2 at);
[[nodiscard]] Gesture DragBetween(GestureReason reason, Engine::Vec2 from, Engine::Vec2 to);
[[nodiscard]] Gesture StrokeAlong(Engine::Vec2 from, Engine::Vec2 to, int frames);
// Hold: press at `press` when the finger is up, else move it to `move`.
[[nodiscard]] Gesture HoldAt(Engine::Vec2 press, Engine::Vec2 move);

}  // namespace Autoplay
