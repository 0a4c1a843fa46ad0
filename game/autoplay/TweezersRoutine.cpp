/*
 * Plays two operations with one finger: a long drag that follows the tweezers' current state, and
 * separate taps on the stapler's holes. Both Step overloads share the pressed flag and position,
 * so Release has to run between operations; otherwise the stapler would begin by lifting the
 * tweezers' finger.
 */
#include "game/autoplay/TweezersRoutine.h"

#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "game/operations/tweezers/TweezersOperation.h"
#include "game/operations/tweezers/TweezersStaplerOperation.h"

namespace Autoplay {

namespace {

bool ToScreen(const Engine::Vec3& world, Engine::Vec2& out) {
  const Engine::Camera* camera = Engine::Camera::Main();
  if (camera == nullptr) return false;
  const Engine::Vec3 screen = camera->WorldToScreenPoint(world);
  out = {screen.x, screen.y};
  return true;
}

}  // namespace

void TweezersRoutine::SlideTowards(Engine::PointerInput& input, Engine::Vec2 aim) {
  const Engine::Vec2 d = aim - _position;
  const float distance = glm::length(d);
  // A distance of 30 is covered in moves of 12, 12 and 6. Landing on the aim when it is near
  // avoids overshoot, and also a division by zero when the finger is already there.
  _position = distance <= STEP ? aim : _position + d / distance * STEP;
  input.PointerMove(0, _position);
}

void TweezersRoutine::Step(Engine::PointerInput& input, TweezersOperation& operation) {
  const Tweezer* tweezer = operation.GetTweezer();
  if (tweezer == nullptr) return;
  if (!_pressed) {
    if (!ToScreen(tweezer->GetTransform().Position(), _position)) return;
    input.PointerDown(0, _position);
    _pressed = true;
    return;
  }
  Tweezers::IState* state = operation.State();
  // Starting from the finger's own position means a failed projection leaves it in place.
  Engine::Vec2 aim = _position;
  const Engine::Collider* body = operation.FirstRemainingTarget();
  const TweezersTable* table = operation.Table();
  if (dynamic_cast<Tweezers::PickMove*>(state) != nullptr && body != nullptr) {
    ToScreen(body->GetTransform().Position(), aim);
  } else if ((dynamic_cast<Tweezers::PullState*>(state) != nullptr ||
              dynamic_cast<Tweezers::MoveToTable*>(state) != nullptr) &&
             table != nullptr) {
    ToScreen(table->GetPoint(), aim);
  } else {
    return;  // dipping or laying down: the finger rests
  }
  SlideTowards(input, aim);
}

void TweezersRoutine::Step(Engine::PointerInput& input, TweezersStaplerOperation& operation) {
  if (_pressed) {
    input.PointerUp(0, _position);
    _pressed = false;
    _pause = TAP_PAUSE;
    return;
  }
  // The lift sets 6, the next six Steps count it down, and the seventh may press.
  if (_pause > 0) {
    --_pause;
    return;
  }
  if (operation.IsClamping() || operation.OpenHoles().empty()) return;
  const Engine::Transform* hole = operation.OpenHoles().front().Get();
  if (hole == nullptr || !ToScreen(hole->Position(), _position)) return;
  input.PointerDown(0, _position);
  _pressed = true;
}

void TweezersRoutine::Release(Engine::PointerInput& input) {
  // Cleared even when the finger is up, so a pause left from one operation does not delay the
  // next.
  _pause = 0;
  if (!_pressed) return;
  input.PointerUp(0, _position);
  _pressed = false;
}

}  // namespace Autoplay
