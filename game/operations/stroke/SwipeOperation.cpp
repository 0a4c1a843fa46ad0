/*
 * Converts accepted drag distance into progress along a path, and that progress into an instrument
 * target, a clip time and finally completion. The start measures the path on screen once; from
 * then on OnDrag adds distance and samples how far the finger strays, while DoLogic moves the
 * instrument and scrubs the clip. Progress can pass 1, so the instrument's target uses the clamped
 * value. The stray sums gathered by the drags become the rating through MeanStray.
 */
#include "game/operations/stroke/SwipeOperation.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

Engine::Vec3 SwipeOperation::StartPosition() const {
  // Without a start point the operation's own position stands in, so the path still has a place
  // even after the error logged at start.
  if (const Engine::Transform* t = _startPoint.Get()) return t->Position();
  return GetTransform().Position();
}

Engine::Vec3 SwipeOperation::EndPosition() const {
  if (const Engine::Transform* t = _endPoint.Get()) return t->Position();
  return GetTransform().Position();
}

Engine::Vec3 SwipeOperation::PathPoint(float t) const {
  const Engine::Vec3 a = StartPosition();
  return a + (EndPosition() - a) * t;
}

float SwipeOperation::Progress() const {
  // With a target of 400 pixels, 100 pixels of drag give 0.25.
  if (_targetUIDistance > 0) return _currUIDistance / _targetUIDistance;
  // A path without on-screen length is done by any accepted drag (see the header).
  return _currUIDistance > 0 ? 1.0f : 0.0f;
}

float SwipeOperation::ClampedProgress() const {
  return std::clamp(Progress(), 0.0f, 1.0f);
}

void SwipeOperation::InitUIDistance() {
  // Cleared first so that each early return below leaves 0, which switches Progress() to its
  // all-or-nothing branch.
  _targetUIDistance = 0;
  if (_startPoint.IsEmpty() || _endPoint.IsEmpty())
    Engine::Log::Error("SwipeOperation '{}': the path needs a start and an end point", Name());
  const Engine::Camera* camera = _camera.Get();
  if (camera == nullptr) {
    Engine::Log::Error("SwipeOperation '{}': no camera to measure the path with (was Init called?)", Name());
    return;
  }
  const Engine::Vec3 a = camera->WorldToScreenPoint(StartPosition());
  const Engine::Vec3 b = camera->WorldToScreenPoint(EndPosition());
  _screenStart = {a.x, a.y};
  _screenEnd = {b.x, b.y};
  _screenHeight = camera->ScreenSize().y;
  // Measured as drags are (the larger of the x and y extents, see UIInput), so one stroke along
  // the path covers it exactly whatever its slant; the straight-line length would leave a 45°
  // path 29 % short of its end.
  const float distance = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
  // Written as a negated comparison so that NaN is caught along with 0.
  if (!(distance > 0) || !std::isfinite(distance)) {
    Engine::Log::Error("SwipeOperation '{}': the path's ends meet on screen; any accepted drag completes it", Name());
    return;
  }
  // A share outside (0, 1], or one that is not finite, counts as 1. A 400 pixel path with share
  // 0.85 needs 340 pixels, and at 340 the instrument's target is already the path's end.
  const float share = std::isfinite(_strokeShare) && _strokeShare > 0 && _strokeShare <= 1 ? _strokeShare : 1.0f;
  _targetUIDistance = distance * share;
}

void SwipeOperation::StartOperation() {
  _strayMoment = 0;
  _strayWeight = 0;
  // Comes before the base start, which can run a logic pass that reads Progress().
  InitUIDistance();
  PlayAnimOnStartOperation();
  Operation::StartOperation();
}

void SwipeOperation::CompleteOperation() {
  Operation::CompleteOperation();
  // Speed 0 keeps the clip from playing on by itself from its scrubbed pose.
  if (Engine::Animation* anim = Anim.Get())
    if (Engine::AnimationState* state = anim->State(AnimationName)) state->SetSpeed(0);
}

void SwipeOperation::OnPointerDown() {
  _slippedThisStroke = false;
  SetTargetPositionByProgress();
}

void SwipeOperation::OnPointerUp() {
  // Only the target returns to the spawn point; the distance is kept, so the next press sends the
  // instrument back to where the cut stopped.
  if (!TargetPositionController) return;
  const Engine::Transform* spawn = _spawnPoint.Get();
  TargetPositionController->SetValue(spawn != nullptr ? spawn->Position() : GetTransform().Position());
}

void SwipeOperation::OnDrag(InputType type, float delta) {
  // A drag in a direction that is not listed adds neither distance nor a stray sample.
  if (std::find(_inputTypes.begin(), _inputTypes.end(), type) == _inputTypes.end()) return;
  _currUIDistance += delta;
  SampleStray(delta);
  // The instrument's voice (the slice, the slide, the pull) follows the stroke: a quicker finger
  // sounds higher.
  const float dt = Engine::Time::UnscaledDeltaTime();
  // Speed is in path lengths per second: 8 pixels in 0.02 s on a 400 pixel target is 1, which
  // gives pitch 1.05. Unscaled time keeps the pitch tied to the real finger speed when game time
  // is slowed.
  if (Instrument* instrument = CurrentInstrument())
    if (dt > 0 && _targetUIDistance > 0) instrument->Voice(StrokePitch(std::abs(delta) / dt / _targetUIDistance));
  SetTargetPositionByProgress();
  // Checked after the target is set, so the completing drag still aims the instrument at the
  // path's end.
  if (Progress() >= 1) CompleteOperation();
}

void SwipeOperation::SampleStray(float delta) {
  if (!(delta > 0) || !(_screenHeight > 0) || !IsInput()) return;
  const Engine::Vec2 p = GetInputPosition();
  const Engine::Vec2 ab = _screenEnd - _screenStart;
  const float lengthSquared = glm::dot(ab, ab);
  // Projects the finger onto the segment. Clamping makes a finger beyond an end measure to that
  // end, and a path without length measures to its start.
  const float t = lengthSquared > 0 ? std::clamp(glm::dot(p - _screenStart, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  const float stray = glm::length(p - (_screenStart + ab * t)) / _screenHeight;
  if (!std::isfinite(stray)) return;
  // Weighting by drag length makes the mean independent of how many events a stroke is split into:
  // 300 pixels at 0.02 and 100 at 0.06 average 0.03.
  _strayMoment += stray * delta;
  _strayWeight += delta;
  // With the default worst of 0.1 a slip is raised at 0.05, half the screen-height fraction that
  // rates 0. The flag holds until the next press.
  if (!_slippedThisStroke && stray >= _strayWorst * 0.5f) {
    _slippedThisStroke = true;
    onSlip.Raise(*this);
  }
}

float SwipeOperation::StrayRating(float stray, float tolerance, float worst) {
  if (stray <= tolerance) return 1;
  // The first test also keeps the division below from a zero or negative span. With tolerance 0.02
  // and worst 0.1, a stray of 0.06 rates 0.5.
  if (!(worst > tolerance) || stray >= worst) return 0;
  return 1 - (stray - tolerance) / (worst - tolerance);
}

float SwipeOperation::KindRating() const {
  return StrayRating(MeanStray(), _strayTolerance, _strayWorst);
}

float SwipeOperation::StrokePitch(float pathsPerSecond) {
  if (!std::isfinite(pathsPerSecond)) return MAX_STROKE_PITCH;
  // The upper limit is reached at 3.2 paths a second, since 0.8 + 0.25 * 3.2 = 1.6.
  return std::clamp(MIN_STROKE_PITCH + 0.25f * std::max(pathsPerSecond, 0.0f), MIN_STROKE_PITCH, MAX_STROKE_PITCH);
}

void SwipeOperation::DoLogic() {
  MoveInstrumentToTargetPosition();
  // Goes through the virtual so that a derived kind can map progress to clip time differently, as
  // ScalpelOperation does.
  SetAnimationTime(Progress());
}

void SwipeOperation::SetAnimationTime(float progress) {
  if (Engine::Animation* anim = Anim.Get())
    if (Engine::AnimationState* state = anim->State(AnimationName)) state->SetNormalizedTime(progress);
}

void SwipeOperation::PlayAnimOnStartOperation() {
  Engine::Animation* anim = Anim.Get();
  if (anim == nullptr) {
    Engine::Log::Error("SwipeOperation '{}' has no animation to play", Name());
    return;
  }
  anim->Play(AnimationName);
}

void SwipeOperation::SetTargetPositionByProgress() {
  if (TargetPositionController) TargetPositionController->SetValue(PathPoint(ClampedProgress()));
}
