/*
 * Plays one gesture as a small state machine: Begin picks the first phase from the gesture's kind
 * and whether the finger is down, and Step runs one phase per frame. The pressed flag and the
 * position outlive a gesture, which is how a hold carries over into the next one.
 */
#include "game/autoplay/GesturePerformer.h"

#include "engine/core/Math.h"
#include "engine/input/PointerInput.h"

namespace Autoplay {

void GesturePerformer::Begin(const Gesture& gesture) {
  _gesture = gesture;
  _frame = 0;
  _rest = 0;
  switch (gesture.Kind) {
    case GestureKind::Wait:
    case GestureKind::Unsupported:
      _phase = _pressed ? Phase::Lift : Phase::Idle;
      return;
    case GestureKind::Hold:
      // A finger already down goes straight to Move, so repeated holds form one unbroken drag
      // without a new press.
      _phase = _pressed ? Phase::Move : Phase::Press;
      return;
    case GestureKind::Tap:
    case GestureKind::Drag:
    case GestureKind::Stroke:
      _phase = _pressed ? Phase::Lift : Phase::Press;
      return;
  }
}

void GesturePerformer::Lift(Engine::PointerInput& input) {
  input.PointerUp(0, _position);
  _pressed = false;
}

void GesturePerformer::Step(Engine::PointerInput& input) {
  const GestureKind kind = _gesture.Kind;
  switch (_phase) {
    case Phase::Idle:
      return;
    case Phase::Lift:
      Lift(input);
      _phase = kind == GestureKind::Wait || kind == GestureKind::Unsupported ? Phase::Idle : Phase::Press;
      return;
    case Phase::Press:
      _position = _gesture.From;
      input.PointerDown(0, _position);
      _pressed = true;
      // A hold goes idle with the finger still down, so the planner can be asked for the next
      // point.
      _phase = kind == GestureKind::Hold ? Phase::Idle : kind == GestureKind::Tap ? Phase::Release : Phase::Move;
      return;
    case Phase::Move: {
      Engine::Vec2 next = _gesture.To;
      if (kind == GestureKind::Stroke) {
        ++_frame;
        // The frame is counted before dividing, so with 60 frames the first step covers 1/60 of
        // the way and the 60th lands exactly on To.
        const float t = static_cast<float>(_frame) / static_cast<float>(_gesture.Frames < 1 ? 1 : _gesture.Frames);
        next = t >= 1 ? _gesture.To : _gesture.From + (_gesture.To - _gesture.From) * t;
      } else if (kind == GestureKind::Drag) {
        next = Engine::Vec2(
            Engine::Math::MoveTowards(Engine::Vec3(_position, 0), Engine::Vec3(_gesture.To, 0), DRAG_STEP));
      }
      if (next != _position) input.PointerMove(0, next);
      _position = next;
      // The comparison is exact; a stroke meets it because its last step assigns To itself.
      _phase = kind == GestureKind::Hold ? Phase::Idle : _position == _gesture.To ? Phase::Release : Phase::Move;
      return;
    }
    case Phase::Release:
      Lift(input);
      // A drag gets no rest and is free at once.
      _rest = kind == GestureKind::Tap ? TAP_REST : kind == GestureKind::Stroke ? STROKE_REST : 0;
      _phase = _rest > 0 ? Phase::Rest : Phase::Idle;
      return;
    case Phase::Rest:
      if (--_rest <= 0) _phase = Phase::Idle;
      return;
  }
}

bool GesturePerformer::Cancel(Engine::PointerInput& input) {
  _phase = Phase::Idle;
  if (!_pressed) return false;
  Lift(input);
  return true;
}

}  // namespace Autoplay
