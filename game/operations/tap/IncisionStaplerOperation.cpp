/*
 * Turns each accepted tap into one staple on top of the step machinery of TapOperation. Starting
 * settles which clip the steps will play and which stapler is in hand; each step then sends the
 * instrument down to the position indexed by _tapCounter and back. The arrival of the glide down,
 * not the tap, reveals the staple, so a glide still under way has to be completed before the next
 * step or the end of the operation.
 */
#include "game/operations/tap/IncisionStaplerOperation.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/operations/OperationsManager.h"
#include "game/operations/stroke/ScalpelOperation.h"

IncisionStaplerOperation::IncisionStaplerOperation() {
  // With the default glide times a step's movement takes 0.3 + 0.3 + 0.3 = 0.9 seconds, so it ends
  // inside this delay.
  _delayBeforeCoroutine = 1.5f;
  // The hand points at the next staple position; none once the last step is under way.
  _hint.PointAt([this] { return TapPoint(); });
}

void IncisionStaplerOperation::StartOperation() {
  // This must come before the base start, which looks the clip up and divides its length by the
  // number of steps.
  if (_anim.IsEmpty()) BorrowIncisionClip();
  TapOperation::StartOperation();
  _stapler = Engine::Ref<Stapler>(dynamic_cast<Stapler*>(CurrentInstrument()));
  if (CurrentInstrument() != nullptr && !_stapler)
    Engine::Log::Error("IncisionStaplerOperation '{}': the instrument is not a Stapler; it staples without its clip",
                       Name());
}

void IncisionStaplerOperation::BorrowIncisionClip() {
  if (const OperationsManager* manager = _operationsManager.Get()) {
    for (const auto& previous : manager->PreviousOperations()) {
      if (const auto* scalpel = dynamic_cast<const ScalpelOperation*>(previous.Get())) {
        _anim = scalpel->Anim;
        _animationName = scalpel->AnimationName;
        return;
      }
    }
  }
  Engine::Log::Info("IncisionStaplerOperation '{}': no incision clip to close; the staples go in without one", Name());
}

Engine::Transform* IncisionStaplerOperation::StapleAt(int index) const {
  if (index < 0 || index >= static_cast<int>(_clamps.size())) return nullptr;
  return _clamps[static_cast<std::size_t>(index)].Get();
}

// The counter rises only after a step's delay, so until then this is still the position being
// stapled.
std::optional<Engine::Vec3> IncisionStaplerOperation::TapPoint() const {
  if (const Engine::Transform* staple = StapleAt(_tapCounter)) return staple->Position();
  return std::nullopt;
}

void IncisionStaplerOperation::DoBeforeCoroutine() {
  FinishPendingStaple();
  const int index = _tapCounter;
  Engine::Transform* staple = StapleAt(index);
  if (staple == nullptr) {
    // An empty entry is reported, but an index past the end is not: with no positions at all, the
    // single tap arrives here with index 0 and size 0.
    if (index < static_cast<int>(_clamps.size()))
      Engine::Log::Error("IncisionStaplerOperation '{}': staple position {} is missing", Name(), index);
    return;
  }
  Instrument* instrument = CurrentInstrument();
  if (instrument == nullptr) {
    PutStaple(index);
    return;
  }
  Engine::Transform& tool = instrument->GetTransform();
  // The tween belongs to the instrument, so its callback checks that the operation still exists.
  Engine::Ref<IncisionStaplerOperation> self(this);
  _moveDownTween = Engine::Tween::MoveTo(tool, staple->Position(), _moveDown).OnComplete([self, index] {
    if (IncisionStaplerOperation* op = self.Get()) op->PutStaple(index);
  });
  const Engine::Vec3 home = TargetPositionController ? TargetPositionController->Value() : tool.Position();
  // Both tweens are created now, so the way back is delayed by the glide down plus the pause, 0.6
  // seconds by default.
  _moveUpTween = Engine::Tween::MoveTo(tool, home, _moveUp).SetDelay(_moveDown + _await);
}

void IncisionStaplerOperation::PutStaple(int index) {
  if (Stapler* stapler = _stapler.Get()) stapler->Play();
  if (Engine::Transform* staple = StapleAt(index)) staple->Owner().SetActive(true);
}

void IncisionStaplerOperation::FinishPendingStaple() {
  // Complete() runs the arrival (and so PutStaple) of a glide still under way.
  if (_moveDownTween.IsActive()) _moveDownTween.Complete();
  _moveUpTween.Kill();
}

void IncisionStaplerOperation::CompleteOperation() {
  FinishPendingStaple();
  TapOperation::CompleteOperation();
}

// Unlike completion, destruction kills the glide down without running its arrival, so no staple is
// revealed.
void IncisionStaplerOperation::OnDestroy() {
  _moveDownTween.Kill();
  _moveUpTween.Kill();
  TapOperation::OnDestroy();
}
