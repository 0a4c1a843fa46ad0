#include "game/operations/tap/TapOperation.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/PointerInput.h"
#include "engine/physics/Physics.h"

#include <algorithm>

float TapOperation::Progress() const {
  const int steps = _stepsCount();
  if (steps > 0) return static_cast<float>(_tapCounter) / static_cast<float>(steps);
  // Nothing to divide by: done once the (only) tap counted.
  return _tapCounter > 0 ? 1.0f : 0.0f;
}

void TapOperation::StartOperation() {
  Operation::StartOperation();
  if (Engine::Animation* anim = _anim.Get()) {
    // What the steps animate shows from now on (a swipe's drawing stays hidden until it is used).
    anim->Owner().SetActive(true);
    if (const Engine::AnimationState* state = ClipState()) {
      const int steps = _stepsCount();
      _stepDuration = steps > 0 ? state->Length() / static_cast<float>(steps) : 0.0f;
      anim->Play(_animationName);
    } else {
      Engine::Log::Error("Tap operation '{}': its animation has no clip \"{}\"; the steps play no clip", Name(),
                         _animationName);
    }
  }
}

void TapOperation::CompleteOperation() {
  // The logic stops here, so the last slice's final frame is written now.
  if (Engine::AnimationState* state = ClipState()) state->SetTime(_currTime);
  Operation::CompleteOperation();
  _hint.Hide();
}

void TapOperation::OnPointerUp() {
  _hint.Touch();

  const Engine::Camera* camera = _camera ? _camera.Get() : Engine::Camera::Main();
  if (camera == nullptr) return;
  // The released pointer is still listed in its release frame; without one (the mouse standing
  // in), its last position is used.
  const Engine::Vec2 pointer = IsInput() ? GetInputPosition() : Engine::Vec2(Engine::Input::MousePosition());
  const Engine::Ray ray = camera->ScreenPointToRay(pointer);
  const auto hit = Engine::Physics::Raycast(
      {.Origin = ray.Origin, .Direction = ray.Direction, .MaxDistance = 100, .LayerMask = _layerMask});
  if (!hit) return;
  if (_tapCoroutine.IsRunning()) {
    // Kept for the step after this one, as far as steps remain.
    const int room = _stepsCount() - _tapCounter - 1 - _pendingTaps;
    if (room > 0) ++_pendingTaps;
    return;
  }
  _tapCoroutine = Engine::StartTask(*this, ClampCoroutine(), "Tap step");
}

void TapOperation::DoLogic() {
  if (_pendingTaps > 0 && !_tapCoroutine.IsRunning() && _tapCounter < _stepsCount()) {
    --_pendingTaps;
    _tapCoroutine = Engine::StartTask(*this, ClampCoroutine(), "Tap step");
  }
  if (Engine::AnimationState* state = ClipState()) state->SetTime(_currTime);
  _hint.Update();
}

std::optional<Engine::Vec3> TapOperation::TapPoint() const {
  if (const Engine::Transform* hand = _hint.Hand()) return hand->Position();
  return GetTransform().Position();
}

Engine::AnimationState* TapOperation::ClipState() const {
  Engine::Animation* anim = _anim.Get();
  return anim != nullptr ? anim->State(_animationName) : nullptr;
}

Engine::FrameTask TapOperation::ClampCoroutine() {
  DoBeforeCoroutine();
  co_await Engine::Wait::Seconds(_delayBeforeCoroutine);
  // Counted before the slice plays, so Progress already includes this step while its slice is
  // running.
  ++_tapCounter;
  const float start = Engine::Time::TimeSinceStart();
  while (Engine::Time::TimeSinceStart() - start < _stepDuration) {
    // Carried over from step to step, not reset: with 0.75 second slices, the second step runs
    // from about 0.75 to 1.5.
    _currTime += Engine::Time::DeltaTime();
    co_await Engine::Wait::NextFrame();
  }
  // Dropped before the completion check, so that after a step that is not the last the next
  // release can start another.
  _tapCoroutine.Reset();
  // With no steps at all, the first counted tap gives 1 >= 0 and completes.
  if (_tapCounter >= _stepsCount()) CompleteOperation();
}

float TapOperation::KindParSeconds() const {
  const float wait = _delayBeforeCoroutine > 0 ? _delayBeforeCoroutine : 0.0f;
  return wait + 2 * static_cast<float>(std::max(_stepsCount(), 1));
}
