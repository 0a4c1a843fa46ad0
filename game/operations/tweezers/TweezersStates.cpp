/*
 * Carries out the steps of pulling a body, with each state deciding when it is done and creating
 * its successor in Exit(). The states hold little themselves: searching, grabbing, dropping and
 * laying down are calls into the shared TweezersOperation. Steering goes through its
 * TargetPositionController, which PullState swaps for a clamped one and replaces again on leaving.
 */
#include "game/operations/tweezers/TweezersStates.h"

#include "engine/core/Time.h"
#include "game/operations/tweezers/TweezersOperation.h"

namespace Tweezers {

namespace {

// Falls back to the controller's value when the running instrument is not tweezers.
Engine::Vec3 TweezerPosition(const TweezersOperation& operation) {
  const Tweezer* tweezer = operation.GetTweezer();
  return tweezer != nullptr ? tweezer->GetTransform().Position() : operation.TargetPositionController->Value();
}

}  // namespace

// ---- FollowState ----

void FollowState::Evaluate() {
  _tweezersOperation->Move();
}

// ---- PickMove ----

bool PickMove::CheckSwitchState() {
  return _tweezersOperation->IsTargetFound();
}

std::optional<Engine::Vec3> PickMove::HintSpot() const {
  if (const Engine::Collider* body = _tweezersOperation->FirstRemainingTarget()) return body->GetTransform().Position();
  return std::nullopt;
}

std::shared_ptr<IState> PickMove::Exit() {
  return std::make_shared<Grab>(*_tweezersOperation);
}

// ---- Grab ----

void Grab::Enter() {
  _targetPosition = _tweezersOperation->GetTargetPosition();
  // shared_from_this() needs this state to be owned by a shared_ptr already, so it cannot be
  // entered from a constructor or as a plain local object.
  _tweezersOperation->StartGrabDip(shared_from_this());
}

std::shared_ptr<IState> Grab::Exit() {
  _tweezersOperation->ReserveTarget();
  _tweezersOperation->GrabTarget();
  return std::make_shared<PullState>(*_tweezersOperation);
}

// ---- PullState ----

PullState::PullState(TweezersOperation& tweezersOperation)
    : IState(tweezersOperation),
      _delta(tweezersOperation.TweezersStats.pillDeltaProgress),
      _maxDist(tweezersOperation.TweezersStats.pullDistance) {
  if (Tweezer* tweezer = tweezersOperation.GetTweezer())
    _tweezer = Engine::Ref<Engine::Transform>(&tweezer->GetTransform());
}

void PullState::Enter() {
  _startPosition = TweezerPosition(*_tweezersOperation);
  // The old controller's value must be saved before the next statement replaces it; Dispose()
  // takes the carrying height from it.
  _position = _tweezersOperation->TargetPositionController->Value();
  _tweezersOperation->TargetPositionController =
      std::make_unique<OperationInstrument::ClampedTargetPosition>(_maxDist, _startPosition);
}

void PullState::Evaluate() {
  _tweezersOperation->Move();
  // Move() comes first, so the test sees this frame's position. With the default step of 0.1,
  // about ten frames at full distance free the body, and they need not be consecutive.
  if (IsMaxPull()) _progress += _delta;
}

bool PullState::IsMaxPull() const {
  const Engine::Transform* tweezer = _tweezer.Get();
  if (tweezer == nullptr) return false;
  const Engine::Vec3 d = tweezer->Position() - _startPosition;
  // Compares squares to spare the root: a distance of 0.1 is tested as 0.01.
  return glm::dot(d, d) >= _maxDist * _maxDist;
}

std::shared_ptr<IState> PullState::Exit() {
  _tweezersOperation->TargetPositionController =
      std::make_unique<OperationInstrument::TargetPosition>(TweezerPosition(*_tweezersOperation));
  return std::make_shared<MoveToTable>(*_tweezersOperation);
}

// Runs after Exit(), so the controller set here is the one the next state starts with. Tweezers at
// (1, 0.2, 3) with a saved height of 0.5 get the target (1, 0.5, 3).
void PullState::Dispose() {
  // Straight up to the carrying height, then the finger leads again.
  const Engine::Vec3 at = TweezerPosition(*_tweezersOperation);
  _tweezersOperation->TargetPositionController =
      std::make_unique<OperationInstrument::TargetPosition>(Engine::Vec3(at.x, _position.y, at.z));
}

// ---- MoveToTable ----

bool MoveToTable::CheckSwitchState() {
  const Tweezer* tweezer = _tweezersOperation->GetTweezer();
  _table = Engine::Ref<TweezersTable>(tweezer != nullptr ? tweezer->TryFindTable() : nullptr);
  if (!_table.IsEmpty()) return true;
  // Tested only when no tray was found, so lifting the finger over the tray lays the body down
  // instead of dropping it.
  _dropped = !_tweezersOperation->IsFingerDown();
  return _dropped;
}

std::optional<Engine::Vec3> MoveToTable::HintSpot() const {
  if (const TweezersTable* table = _tweezersOperation->Table()) return table->GetPoint();
  return std::nullopt;
}

std::shared_ptr<IState> MoveToTable::Exit() {
  if (_dropped) {
    _tweezersOperation->DropHeld();
    return std::make_shared<PickMove>(*_tweezersOperation);
  }
  TweezersTable* table = _table.Get();
  // Should the tray have vanished since the check, a duration of 0 lets the next state finish at
  // its first check.
  const float duration = table != nullptr ? _tweezersOperation->ReleaseOnTable(*table) : 0;
  return std::make_shared<ReleaseOnTable>(*_tweezersOperation, duration);
}

// ---- ReleaseOnTable ----

void ReleaseOnTable::Evaluate() {
  _time += static_cast<float>(Engine::Time::DeltaTime());
}

std::shared_ptr<IState> ReleaseOnTable::Exit() {
  return std::make_shared<PickMove>(*_tweezersOperation);
}

}  // namespace Tweezers
