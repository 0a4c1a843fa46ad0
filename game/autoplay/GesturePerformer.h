#pragma once
// Carries out one gesture through synthetic pointer input (pointer 0), at most one event per
// frame, as a finger would: a tap is down and up on the next frame; a drag slides at most
// DRAG_STEP pixels a frame; a stroke moves evenly from its start to its end over its frames; a
// hold presses or moves once and leaves the finger down. A finger still down from a hold is
// lifted first when the next gesture needs a fresh press (and by a wait). After a tap, and after
// a stroke, it rests a few frames before it is free for the next gesture, as a person looks
// before moving again.

#include "game/autoplay/Gesture.h"

namespace Engine {
class PointerInput;
}

namespace Autoplay {

class GesturePerformer {
 public:
  // Window pixels a drag moves at most per frame.
  static constexpr float DRAG_STEP = 40;
  // Frames of rest after a tap (so a tap that starts a transition is not repeated while its
  // button is still on screen) and after a stroke.
  static constexpr int TAP_REST = 20;
  static constexpr int STROKE_REST = 6;

  // Starts `gesture`; the one under way is dropped (its finger stays where it is).
  void Begin(const Gesture& gesture);
  // Queues this frame's event of the gesture under way (or nothing while it rests).
  void Step(Engine::PointerInput& input);
  // Lifts the finger at once when it is down and drops the gesture; true when it queued the lift.
  bool Cancel(Engine::PointerInput& input);

  // A gesture is under way, or the rest after one.
  [[nodiscard]] bool IsBusy() const { return _phase != Phase::Idle; }
  [[nodiscard]] bool IsPressed() const { return _pressed; }
  [[nodiscard]] Engine::Vec2 Position() const { return _position; }

 private:
  enum class Phase { Idle, Lift, Press, Move, Release, Rest };

  void Lift(Engine::PointerInput& input);

  Gesture _gesture;
  Phase _phase = Phase::Idle;
  bool _pressed = false;
  Engine::Vec2 _position{0};
  int _frame = 0;
  int _rest = 0;
};

}  // namespace Autoplay
