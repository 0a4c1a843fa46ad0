/*
 * Runs the removal of foreign bodies as a state machine: StartOperation enters PickMove, and
 * DoLogic lets the current state work and then moves to whatever state its Exit returns.
 * IsTargetFound puts the body under the tweezers in _currTarget, which ReserveTarget,
 * GetTargetPosition and GrabTarget then read, so the search has to come first. A grabbed body
 * either goes back to its hole through DropHeld or leaves _targets in ReleaseOnTable and is laid
 * on the tray by OnReleased. The operation completes when the last body has been laid and _targets
 * is empty.
 */
#include "game/operations/tweezers/TweezersOperation.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

#include <algorithm>

TweezersOperation::TweezersOperation() {
  // There is no state before the operation starts, and so no spot to point at.
  _hint.PointAt([this] { return _state ? _state->HintSpot() : std::nullopt; });
}

float TweezersOperation::Progress() const {
  // A level without bodies is an authoring fault; report no progress rather than 0 / 0.
  if (_targetsCount <= 0) return 0;
  // _targetsCount stays as counted in Init while _targets shrinks: with 4 bodies and 1 left this
  // gives 1 - 1/4 = 0.75.
  return 1 - static_cast<float>(_targets.size()) / static_cast<float>(_targetsCount);
}

std::vector<Engine::Ref<Engine::Transform>> TweezersOperation::CollectTargetHoles() const {
  std::vector<Engine::Ref<Engine::Transform>> holes;
  holes.reserve(_targets.size());
  for (const auto& target : _targets) {
    const Engine::Collider* body = target.Get();
    // A missing body still gets an entry, a null one, so that holes and targets keep the same
    // indexes.
    holes.emplace_back(body != nullptr ? body->GetTransform().Parent() : nullptr);
  }
  return holes;
}

void TweezersOperation::Init(Engine::Transform* spawnPoint, OperationsManager* operationsManager) {
  // The holes are read while the bodies still hang under their authored parents; a grab changes
  // the parent.
  _targetHoles = CollectTargetHoles();
  Operation::Init(spawnPoint, operationsManager);
  _targetsCount = static_cast<int>(_targets.size());
  // Nothing may find the bodies before the tweezers are out.
  for (const auto& target : _targets)
    if (Engine::Collider* body = target.Get()) body->SetEnabled(false);
}

void TweezersOperation::StartOperation() {
  if (_targetsCount <= 0) Engine::Log::Error("TweezersOperation '{}' has no foreign bodies to remove", Name());
  if (_table.IsEmpty()) Engine::Log::Error("TweezersOperation '{}' has no tray", Name());
  _drops = 0;
  Operation::StartOperation();
  if (GetTweezer() == nullptr) Engine::Log::Error("TweezersOperation '{}': the instrument is not tweezers", Name());
  // The bodies become findable before PickMove is entered, since the search sees only enabled
  // ones.
  for (const auto& target : _targets)
    if (Engine::Collider* body = target.Get()) body->SetEnabled(true);
  ChangeState(std::make_shared<Tweezers::PickMove>(*this));
}

void TweezersOperation::CompleteOperation() {
  if (Tweezer* tweezer = GetTweezer()) tweezer->Stop();
  Operation::CompleteOperation();
}

void TweezersOperation::DoLogic() {
  // Held here: a switch replaces _state while the old state is still being asked.
  const std::shared_ptr<Tweezers::IState> state = _state;
  if (!state) return;
  state->Evaluate();
  _hint.Update();
  if (state->CheckSwitchState()) ChangeState(state->Exit());
}

Tweezer* TweezersOperation::GetTweezer() const {
  return dynamic_cast<Tweezer*>(_instrument.Get());
}

void TweezersOperation::ChangeState(std::shared_ptr<Tweezers::IState> state) {
  // The old state is disposed before the new one is entered, and _state already holds the new one
  // when Enter runs.
  if (_state) _state->Dispose();
  _state = std::move(state);
  if (_state) _state->Enter();
}

// While picking, a pressed body steers the tweezers in place of the pointer. Only x and z come
// from the body and the height is kept: a body at (2, 0, 3) with the controller at height 5 gives
// (2, 5, 3). Once the body is disabled or the state changes, the pointer steers again.
void TweezersOperation::Move() {
  const Engine::Collider* pressed = _pressedBody.Get();
  if (pressed != nullptr && pressed->Enabled() && TargetPositionController &&
      dynamic_cast<const Tweezers::PickMove*>(_state.get()) != nullptr) {
    const Engine::Vec3 body = pressed->GetTransform().Position();
    TargetPositionController->SetValue({body.x, TargetPositionController->Value().y, body.z});
  } else {
    UpdateInstrumentPosition();
  }
  MoveInstrumentToTargetPosition();
}

// Chooses the body nearest to the press, measured on the horizontal plane, so that a press
// slightly beside a small body still counts. A press with no body in reach clears the earlier
// choice.
void TweezersOperation::OnPointerDown() {
  const Tweezer* tweezer = GetTweezer();
  if (tweezer == nullptr || !IsInput() || dynamic_cast<const Tweezers::PickMove*>(_state.get()) == nullptr) return;
  const Engine::Vec3 under = GetPositionXZ(GetInputPosition());
  const float reach = 2 * tweezer->CheckRadius();
  // Distances are compared squared. With a check radius of 0.5 the reach is 1; bodies at 0.8 and
  // then 0.6 lower the limit from 1 to 0.64 and to 0.36, and the second one is taken.
  float best = reach * reach;
  _pressedBody = nullptr;
  for (const auto& target : _targets) {
    Engine::Collider* body = target.Get();
    if (body == nullptr || !body->Enabled()) continue;
    const Engine::Vec3 p = body->GetTransform().Position();
    const float d2 = (p.x - under.x) * (p.x - under.x) + (p.z - under.z) * (p.z - under.z);
    if (d2 <= best) {
      best = d2;
      _pressedBody = Engine::Ref<Engine::Collider>(body);
    }
  }
}

bool TweezersOperation::IsTargetFound() {
  Tweezer* tweezer = GetTweezer();
  // Whatever the search hits is stored, even a collider that is not one of the bodies, so
  // _currTarget is meant for use only after a true result.
  _currTarget = Engine::Ref<Engine::Collider>(tweezer != nullptr ? tweezer->TryFindTarget() : nullptr);
  const Engine::Collider* found = _currTarget.Get();
  if (found == nullptr) return false;
  return std::any_of(_targets.begin(), _targets.end(), [found](const auto& t) { return t.Get() == found; });
}

void TweezersOperation::ReserveTarget() {
  _pressedBody = nullptr;
  // Disabling the collider keeps later searches from finding a body that is already spoken for.
  if (Engine::Collider* body = _currTarget.Get()) body->SetEnabled(false);
}

// Falls back to the tweezers' position, then to the operation's own, when the body has gone.
Engine::Vec3 TweezersOperation::GetTargetPosition() const {
  if (const Engine::Collider* body = _currTarget.Get()) return body->GetTransform().Position();
  const Tweezer* tweezer = GetTweezer();
  return tweezer != nullptr ? tweezer->GetTransform().Position() : GetTransform().Position();
}

Engine::Collider* TweezersOperation::FirstRemainingTarget() const {
  for (const auto& target : _targets)
    if (Engine::Collider* body = target.Get()) return body;
  return nullptr;
}

void TweezersOperation::GrabTarget() {
  if (Engine::Collider* body = _currTarget.Get()) {
    // The hole and the position must be saved before SetTarget, which moves the body under the
    // grip point. DropHeld needs both to put it back.
    _heldHole = Engine::Ref<Engine::Transform>(body->GetTransform().Parent());
    _heldFrom = body->GetTransform().Position();
  }
  if (Tweezer* tweezer = GetTweezer()) tweezer->SetTarget(_currTarget.Get());
  _hint.Touch();
}

// Puts the held body back exactly where it was grabbed and makes it findable again. It never left
// _targets, so Progress does not change; only the rating pays for the drop.
void TweezersOperation::DropHeld() {
  Tweezer* tweezer = GetTweezer();
  Engine::Collider* body = tweezer != nullptr ? tweezer->Target() : nullptr;
  if (body == nullptr) return;
  tweezer->SetTargetPosition(_heldHole.Get(), _heldFrom);
  body->SetEnabled(true);
  tweezer->Release();
  ++_drops;
  _hint.Touch();
}

float TweezersOperation::KindRating() const {
  const float rating = 1 - DROP_COST * static_cast<float>(_drops);
  // Enough drops would take the rating below zero, so it stops at 0.
  return rating > 0 ? rating : 0.0f;
}

float TweezersOperation::ReleaseOnTable(TweezersTable& table) {
  Tweezer* tweezer = GetTweezer();
  if (tweezer != nullptr) {
    const Engine::Collider* held = tweezer->Target();
    // The body is struck off before it lands, so Progress rises at the start of the glide and
    // OnReleased can tell from an empty list that this was the last one.
    std::erase_if(_targets, [held](const auto& t) { return t.Get() == held; });
  }
  // Where the tweezers go back to after laying the body: above this spot at the carrying height,
  // even when the tray was reached before they had risen to it after the pull (a body lying near
  // the tray); left lower, their search would start inside the next bodies and never find them.
  Engine::Vec3 oldPosition = tweezer != nullptr ? tweezer->GetTransform().Position() : Engine::Vec3(0);
  if (TargetPositionController) oldPosition.y = TargetPositionController->Value().y;
  if (table.PointsLeft() == 0) Engine::Log::Error("TweezersTable '{}' has no free point left", table.Name());
  // The point is used up by this call, so it is kept in the controller, where both the glide and
  // OnReleased read it.
  TargetPositionController->SetValue(table.GetPointAndRemove());
  if (tweezer != nullptr) {
    // The tween dies with the tweezers, and the callback with it; the operation is re-checked.
    Engine::Ref<TweezersOperation> self(this);
    Engine::Ref<TweezersTable> tray(&table);
    Engine::Tween::MoveTo(tweezer->GetTransform(), TargetPositionController->Value(), MoveDown)
        .OnComplete([self, tray, oldPosition] {
          if (TweezersOperation* operation = self.Get()) operation->OnReleased(oldPosition, tray);
        });
  }
  _hint.Touch();
  // The glide started here lasts MoveDown; the result adds MoveUp for the way back.
  return MoveDown + MoveUp;
}

void TweezersOperation::OnReleased(Engine::Vec3 oldPosition, const Engine::Ref<TweezersTable>& table) {
  Tweezer* tweezer = GetTweezer();
  if (tweezer == nullptr || !TargetPositionController) return;
  TweezersTable* tray = table.Get();
  // The controller still holds the tray point here, so the body must be laid before the next line
  // sends the tweezers back.
  tweezer->SetTargetPosition(tray != nullptr ? &tray->GetTransform() : nullptr, TargetPositionController->Value());
  TargetPositionController->SetValue(oldPosition);
  tweezer->Release();
  if (_targets.empty()) CompleteOperation();
}

void TweezersOperation::StartGrabDip(const std::shared_ptr<Tweezers::Grab>& grab) {
  // The target position is read once, now, so the dip keeps to it even if the state changes
  // meanwhile.
  Engine::StartTask(*this, GrabDip(grab, grab->TargetPosition()), "Tweezers grab");
}

// The weak pointer lets the grab state go while the dip runs. If it has gone by the end of the
// wait, the tweezers do not close and no dip is reported as finished.
Engine::FrameTask TweezersOperation::GrabDip(std::weak_ptr<Tweezers::Grab> grab, Engine::Vec3 targetPosition) {
  if (Tweezer* tweezer = GetTweezer()) {
    (void)Engine::Tween::MoveTo(tweezer->GetTransform(), targetPosition, MoveDown);
  }
  // The wait matches the tween's length, so the tweezers close only once they are down.
  co_await Engine::Wait::Seconds(MoveDown);
  // A scene reload mid-dip takes the tweezers (or this operation, and the task with it) away.
  Tweezer* tweezer = GetTweezer();
  const std::shared_ptr<Tweezers::Grab> state = grab.lock();
  if (tweezer == nullptr || state == nullptr) co_return;
  tweezer->Squize();
  state->FinishDip();
}

void TweezersStats::Describe(Engine::TypeBuilder<TweezersStats>& t) {
  t.Field("pullDistance", &TweezersStats::pullDistance).Field("pillDeltaProgress", &TweezersStats::pillDeltaProgress);
}

void TweezersOperation::Describe(Engine::TypeBuilder<TweezersOperation>& t) {
  t.Field("_table", &TweezersOperation::_table)
      .Field("_targets", &TweezersOperation::_targets)
      .Field("MoveDown", &TweezersOperation::MoveDown)
      .Field("MoveUp", &TweezersOperation::MoveUp)
      .Field("TweezersStats", &TweezersOperation::TweezersStats);
  IdleHint::Describe(t, &TweezersOperation::_hint, false);
}

float TweezersOperation::KindParSeconds() const {
  // Before Init the bodies are not counted yet; the authored list says how many there will be.
  const int bodies = std::max(_targetsCount, static_cast<int>(_targets.size()));
  return 5 + 3 * static_cast<float>(bodies);
}
