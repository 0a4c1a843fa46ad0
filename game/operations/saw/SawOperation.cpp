/*
 * Turns accepted drags into sawing time, and that single value, _time, drives both the progress
 * and the saw's place on the stroke. Pointer and drag handlers only set a target position; DoLogic
 * moves the instrument towards it. The drag that reaches the duration sets _completed and starts
 * CompleteCoroutine, which plays the clip, sends the saw home and completes the operation after
 * the delay.
 */
#include "game/operations/saw/SawOperation.h"

#include "engine/authoring/TypeBuilder.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

SawOperation::SawOperation() {
  // Fractions 0..1 of a sawing second are one stroke; the ping-pong brings the hand back.
  _hint.Sweep([this](float t) { return StrokePoint(t); }, IdleHint::Motion::PingPong);
}

// Falls back to the operation's own position, as EndPosition does; with both points missing the
// stroke shrinks to that one spot.
Engine::Vec3 SawOperation::StartPosition() const {
  if (const Engine::Transform* t = _startPoint.Get()) return t->Position();
  return GetTransform().Position();
}

Engine::Vec3 SawOperation::EndPosition() const {
  if (const Engine::Transform* t = _endPoint.Get()) return t->Position();
  return GetTransform().Position();
}

Engine::Vec3 SawOperation::StrokePoint(float time) const {
  // Folds time into a triangle wave with a period of 2 s. At 1.25 s, r is 1.25 and t is 1 - 0.25 =
  // 0.75, on the way back; at 2.5 s, r is 0.5 and t is 0.5, on the way out again. Negative times
  // count as 0.
  const float r = std::fmod(std::max(time, 0.0f), 2.0f);
  const float t = 1 - std::abs(r - 1);
  const Engine::Vec3 a = StartPosition();
  return a + (EndPosition() - a) * t;
}

float SawOperation::Progress() const {
  // Not clamped: the last drag adds a whole frame, so 3.01 s of a 3 s cut gives about 1.003.
  if (_duration > 0) return _time / _duration;
  return _completed ? 1.0f : 0.0f;
}

void SawOperation::StartOperation() {
  if (_startPoint.IsEmpty() || _endPoint.IsEmpty())
    Engine::Log::Error("SawOperation '{}': the stroke needs a start and an end point", Name());
  // Written as a negation so that a NaN duration is caught too; Progress and OnDrag treat it the
  // same way.
  if (!(_duration > 0))
    Engine::Log::Info("SawOperation '{}': a duration of {} s completes with the first accepted drag", Name(),
                      _duration);
  Operation::StartOperation();
}

void SawOperation::OnPointerDown() {
  SetTargetPositionByProgress();
  _hint.Touch();
}

// Also called by CompleteCoroutine to send the saw home. By then _completed is set, so the hint is
// not touched.
void SawOperation::OnPointerUp() {
  if (Instrument* saw = CurrentInstrument()) saw->StopLoop();
  if (!_completed) _hint.Touch();
  if (!TargetPositionController) return;
  const Engine::Transform* spawn = _spawnPoint.Get();
  TargetPositionController->SetValue(spawn != nullptr ? spawn->Position() : GetTransform().Position());
}

void SawOperation::OnDrag(InputType type, float delta) {
  (void)delta;  // sawing counts time spent dragging, not distance
  if (_completed || std::find(_inputTypes.begin(), _inputTypes.end(), type) == _inputTypes.end()) return;
  _time += Engine::Time::DeltaTime();
  // Unscaled time, matching the clock DoLogic uses to measure the pause between drags.
  _lastSawing = Engine::Time::UnscaledTime();
  if (Instrument* saw = CurrentInstrument()) saw->StartLoop();
  _hint.Touch();
  SetTargetPositionByProgress();
  if (_duration > 0 ? _time / _duration >= 1 : true) {
    // Set before the task starts, so that further drags are ignored and the OnPointerUp inside the
    // task sees the finished state.
    _completed = true;
    if (Instrument* saw = CurrentInstrument()) saw->StopLoop();
    _completeCoroutine = Engine::StartTask(*this, CompleteCoroutine(), "Saw completion");
  }
}

void SawOperation::DoLogic() {
  // Runs after _completed too, since this is what carries the saw to the spawn point set by
  // OnPointerUp.
  MoveInstrumentToTargetPosition();
  // The rasp runs while the drags keep coming: a held finger or the end of the cut stops it.
  Instrument* saw = CurrentInstrument();
  if (saw != nullptr && saw->LoopRuns() && (_completed || Engine::Time::UnscaledTime() - _lastSawing > SAW_SOUND_GRACE))
    saw->StopLoop();
  if (!_completed) _hint.Update();
}

void SawOperation::SetTargetPositionByProgress() {
  if (TargetPositionController) TargetPositionController->SetValue(StrokePoint(_time));
}

Engine::FrameTask SawOperation::CompleteCoroutine() {
  // A missing clip is only logged; the operation still completes after the delay.
  if (Engine::Animation* anim = _anim.Get())
    anim->Play(_animationName);
  else
    Engine::Log::Error("SawOperation '{}' has no completion clip to play", Name());
  OnPointerUp();
  co_await Engine::Wait::Seconds(_delayAfterComplete);
  CompleteOperation();
}

void SawOperation::Describe(Engine::TypeBuilder<SawOperation>& t) {
  t.Field("_startPoint", &SawOperation::_startPoint)
      .Field("_endPoint", &SawOperation::_endPoint)
      .Field("_anim", &SawOperation::_anim)
      .Field("_animationName", &SawOperation::_animationName)
      .Field("_duration", &SawOperation::_duration)
      .Field("_delayAfterComplete", &SawOperation::_delayAfterComplete)
      .Field("_inputTypes", &SawOperation::_inputTypes);
  IdleHint::Describe(t, &SawOperation::_hint, true);
}

void RegisterSawTypes(Engine::TypeRegistry& registry) {
  registry.Register<SawOperation>("SawOperation").Base<Operation>();
}
