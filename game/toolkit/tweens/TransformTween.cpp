/*
 * Runs a move, a rotation and a scale play side by side towards a reference pose. Execute looks
 * the pose up, begins the run and keeps one handle per play; the move's handle lies in the base,
 * the other two here. Stop, Kill and Pause therefore call the base and then repeat the step on
 * both handles here.
 */
#include "game/toolkit/tweens/TransformTween.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace DarirUreDuvideder::Tweens {

TransformTween::~TransformTween() {
  _rotationTween.Kill();
  _scaleTween.Kill();
}

// The action only completes the log line: Pose(false, "reset to") reports no start pose to reset
// to.
Engine::Transform* TransformTween::Pose(bool end, const char* action) const {
  Engine::Transform* pose = (end ? _end : _start).Get();
  if (pose == nullptr)
    Engine::Log::Error("TransformTween on '{}': no {} pose to {}", Name(), end ? "end" : "start", action);
  return pose;
}

void TransformTween::Execute(bool straight) {
  // Both checks precede BeginExecute, so a refused play or a missing pose never begins a run.
  if (!CanExecute()) return;
  Engine::Transform* goal = Pose(straight, "play to");
  if (goal == nullptr) return;
  BeginExecute(straight);
  Engine::TweenHandle move = CreateTween(straight);
  _currTween = Configure(move);
  // The reset and onStart may have moved or destroyed the reference.
  if ((goal = Pose(straight, "play to")) == nullptr) return;
  Engine::TweenHandle rotation =
      Engine::Tween::RotateTo(Target(), goal->EulerAngles(), _duration, Engine::RotateMode::FastBeyond360);
  _rotationTween = Configure(rotation, false);
  Engine::TweenHandle scale = Engine::Tween::ScaleTo(Target(), goal->LocalScale(), _duration);
  _scaleTween = Configure(scale, false);
}

Engine::TweenHandle TransformTween::CreateTween(bool straight) {
  Engine::Transform* goal = Pose(straight, "play to");
  if (goal == nullptr) return {};
  return Engine::Tween::MoveTo(Target(), goal->Position(), _duration);
}

void TransformTween::ResetValue(bool straight) {
  if (!_needMove && !_needRotate && !_needScale) return;
  // Opposite end from a play: a straight reset reads the start pose.
  Engine::Transform* source = Pose(!straight, "reset to");
  if (source == nullptr) return;
  Engine::Transform& target = Target();
  if (_needMove) target.SetPosition(source->Position());
  if (_needRotate) target.SetRotation(source->Rotation());
  if (_needScale) target.SetLocalScale(source->LocalScale());
}

void TransformTween::Stop() {
  AbstractTween::Stop();
  _rotationTween.Rewind();
  _scaleTween.Rewind();
}

void TransformTween::Kill() {
  AbstractTween::Kill();
  _rotationTween.Kill();
  _scaleTween.Kill();
}

void TransformTween::Pause() {
  AbstractTween::Pause();
  _rotationTween.Pause();
  _scaleTween.Pause();
}

void TransformTween::OnCompleted() {
  // Cleared before the base hook, as clearing afterwards would drop the handles of a play started
  // during it.
  _rotationTween = {};
  _scaleTween = {};
  AbstractTween::OnCompleted();
}

bool TransformTween::CanExecute() const {
  // Without interruption, all three plays must be idle.
  if (_canBeInterrupted) return true;
  return !_rotationTween.IsPlaying() && !_scaleTween.IsPlaying() && !_currTween.IsPlaying();
}

}  // namespace DarirUreDuvideder::Tweens
