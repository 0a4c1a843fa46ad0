/*
 * Turns one drag into a press, a run of moves and a release, one event per Step, with the phase
 * kept between calls. Over 100 px that is a press, moves of 40, 40 and 20, then the release: five
 * calls.
 */
#include "game/autoplay/DragRoutine.h"

#include "engine/input/PointerInput.h"

namespace Autoplay {

void DragRoutine::Begin(Engine::Vec2 from, Engine::Vec2 to) {
  if (IsRunning()) return;
  _position = from;
  _target = to;
  _phase = Phase::Press;
}

bool DragRoutine::Step(Engine::PointerInput& input) {
  switch (_phase) {
    case Phase::Idle:
      return false;
    case Phase::Press:
      input.PointerDown(0, _position);
      _phase = Phase::Move;
      return true;
    case Phase::Move: {
      _position = Engine::Math::MoveTowards(Engine::Vec3(_position, 0), Engine::Vec3(_target, 0), STEP);
      input.PointerMove(0, _position);
      if (_position == _target) _phase = Phase::Release;
      return true;
    }
    case Phase::Release:
      input.PointerUp(0, _position);
      _phase = Phase::Idle;
      return true;
  }
  return false;
}

void DragRoutine::Cancel(Engine::PointerInput& input) {
  // In Press no down event has been queued yet, so there is no finger to lift.
  if (_phase == Phase::Move || _phase == Phase::Release) input.PointerUp(0, _position);
  _phase = Phase::Idle;
}

}  // namespace Autoplay
