#include "game/operations/catheter/CatheterOperation.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/operations/stroke/GuideLine.h"

namespace {

template <class T>
void SetObjectActive(T* part, bool active) {
  if (part != nullptr) part->Owner().SetActive(active);
}

}  // namespace

void CatheterOperation::OnDestroy() {
  _tween.Kill();
  HintedSwipeOperation::OnDestroy();
}

void CatheterOperation::StartOperation() {
  if (_line.IsEmpty()) Engine::Log::Error("CatheterOperation '{}' has no guide line", Name());
  HintedSwipeOperation::StartOperation();  // measures the path; its own clip step does nothing

  _catheter = Engine::Ref<Catheter>(dynamic_cast<Catheter*>(_instrument.Get()));
  Instrument* rider = _instrument.Get();
  if (rider != nullptr && _catheter.IsEmpty())
    Engine::Log::Error("CatheterOperation '{}': the instrument '{}' is not a Catheter; it rides the path anyway",
                       Name(), rider->Owner().Name());

  const Engine::Vec3 start = StartPosition();
  TargetPositionController = std::make_unique<OperationInstrument::TargetPosition>(start);
  if (rider != nullptr) {
    rider->GetTransform().SetPosition(start);
    _tween = Engine::Tween::MoveTo(rider->GetTransform(), EndPosition(), 1).SetEase(Engine::Ease::Linear);
    _tween.Pause();
    // Takes the tween's start value now, while the instrument stands on the start point; a glide
    // before the first scrub would otherwise shift the whole path.
    _tween.Goto(0);
  }

  if (Engine::LineRenderer* line = _line.Get()) line->SetPositionCount(2);
  UpdateLine();
  SetObjectActive(_line.Get(), true);
}

void CatheterOperation::CompleteOperation() {
  if (!_disableCoroutine.IsEmpty()) return;  // already on its way
  _hint.Touch();
  _disableCoroutine = Engine::StartTask(*this, AwaitStop(), "Catheter completion");
}

Engine::FrameTask CatheterOperation::AwaitStop() {
  co_await Engine::Wait::Seconds(COMPLETE_DELAY);
  _tween.Kill();
  HintedSwipeOperation::CompleteOperation();  // hides the hint once more: none over the finished vessel
}

void CatheterOperation::SetAnimationTime(float progress) {
  // The tween lasts one second and is linear: `progress` seconds into it is the path point of the
  // progress, clamped at the end. It wins over the glide of the instrument every frame.
  if (_tween.IsEmpty() || !_tween.IsActive()) return;
  UpdateLine();
  _tween.Goto(progress);
}

void CatheterOperation::UpdateLine() {
  if (Engine::LineRenderer* line = _line.Get())
    GuideLine::Update(*line, StartPosition(), EndPosition(), Progress(), _lineSpeed, _lineOffsetY, _lineTextureOffset);
}
