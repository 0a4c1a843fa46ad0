/*
 * Adds the visible cut to the swipe: the base class counts the drag and decides when the path is
 * done, and both operations here redraw their cut and guide line from Progress() on each logic
 * pass. ScalpelOperation scrubs a clip and runs the idle hint as a task, which DoLogic starts and
 * StopInactivityCoroutine ends. ShaderScalpelOperation writes the progress into a material
 * instead. Both place the line's points before they show it, so that it does not appear with old
 * ones.
 */
#include "game/operations/stroke/ScalpelOperation.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "game/operations/stroke/GuideLine.h"

#include <algorithm>

namespace {

// Components and transforms both name their object through Owner().
template <class T>
void SetScalpelPartActive(T* part, bool active) {
  // A null part is skipped, so callers can pass an unset reference's Get() directly.
  if (part != nullptr) part->Owner().SetActive(active);
}

}  // namespace

// ---- ScalpelOperation ----

void ScalpelOperation::Init(Engine::Transform* spawnPoint, OperationsManager* operationsManager) {
  SwipeOperation::Init(spawnPoint, operationsManager);
  // The incision stays hidden until the cut begins.
  SetScalpelPartActive(Anim.Get(), false);
}

void ScalpelOperation::OnStart() {
  SetScalpelPartActive(_hand.Get(), false);
}

void ScalpelOperation::StartOperation() {
  if (_line.IsEmpty()) Engine::Log::Error("ScalpelOperation '{}' has no guide line", Name());
  if (_hand.IsEmpty()) Engine::Log::Error("ScalpelOperation '{}' has no hint hand", Name());
  // Undoes the hiding done in Init, and comes before the base start so that the clip is played on
  // an active object.
  SetScalpelPartActive(Anim.Get(), true);
  SwipeOperation::StartOperation();  // measures the path, plays the clip, starts the base
  if (Engine::LineRenderer* line = _line.Get()) line->SetPositionCount(2);
  UpdateLine();
  SetScalpelPartActive(_line.Get(), true);
}

void ScalpelOperation::CompleteOperation() {
  SwipeOperation::CompleteOperation();
  StopInactivityCoroutine();
  SetScalpelPartActive(_line.Get(), false);
}

void ScalpelOperation::OnPointerDown() {
  SetTargetPositionByProgress();
  // Hides the hint at the touch and restarts the idle clock; OnPointerUp restarts the clock once
  // more when the finger lifts.
  StopInactivityCoroutine();
}

void ScalpelOperation::OnPointerUp() {
  SwipeOperation::OnPointerUp();
  _lastActivityTime = Engine::Time::TimeSinceStart();
}

void ScalpelOperation::DoLogic() {
  MoveInstrumentToTargetPosition();
  SetAnimationTime(Progress());
  UpdateLine();
  // With a limit of 3 s and the last touch at 10 s, the first pass after 13 s starts the hint.
  // IsRunning keeps later passes from starting a second hand task while the first one sweeps.
  if (Engine::Time::TimeSinceStart() - _lastActivityTime > _inactivityDuration && !_inactivityCoroutine.IsRunning() &&
      !_hand.IsEmpty())
    _inactivityCoroutine = Engine::StartTask(*this, InactivityCoroutine(), "Scalpel hint");
}

void ScalpelOperation::SetAnimationTime(float progress) {
  // Mirrors the progress for the backward scrub: a quarter of the cut done puts the clip at 0.75.
  // The base class's OnDrag and Progress keep counting forwards.
  SwipeOperation::SetAnimationTime(1 - progress);
}

void ScalpelOperation::UpdateLine() {
  if (Engine::LineRenderer* line = _line.Get())
    GuideLine::Update(*line, StartPosition(), EndPosition(), Progress(), _lineSpeed, _lineOffsetY, _lineTextureOffset);
}

void ScalpelOperation::PlaceHand(const Engine::Vec3& position) {
  if (Engine::Transform* hand = _hand.Get()) hand->SetPosition(position);
}

Engine::FrameTask ScalpelOperation::InactivityCoroutine() {
  SetScalpelPartActive(_hand.Get(), true);
  float t = 0;
  while (Enabled()) {
    // At 0.4 path fractions per second a sweep takes 2.5 s. The last step can carry t past 1, so
    // it is clamped for the hand's position, while the raw value triggers the rest at the end.
    t += _handSpeed * Engine::Time::DeltaTime();
    PlaceHand(PathPoint(std::clamp(t, 0.0f, 1.0f)));
    if (t > 1) {
      co_await Engine::Wait::Seconds(1);
      t = 0;
      PlaceHand(StartPosition());
    }
    // Gives control back once per pass; without this wait the loop would spin inside a single
    // frame.
    co_await Engine::Wait::NextFrame();
  }
}

void ScalpelOperation::StopInactivityCoroutine() {
  _lastActivityTime = Engine::Time::TimeSinceStart();
  _inactivityCoroutine.Stop();
  _inactivityCoroutine.Reset();
  SetScalpelPartActive(_hand.Get(), false);
  // Puts the hidden hand back on the start point, so the next hint does not appear where this one
  // broke off.
  PlaceHand(StartPosition());
}

// ---- ShaderScalpelOperation ----

void ShaderScalpelOperation::StartOperation() {
  if (_line.IsEmpty()) Engine::Log::Error("ShaderScalpelOperation '{}' has no guide line", Name());
  if (_mesh.IsEmpty()) Engine::Log::Error("ShaderScalpelOperation '{}' has no incision mesh", Name());
  // PlayAnimOnStartOperation is overridden as empty, so this start measures the path and starts
  // the base without asking for a clip.
  SwipeOperation::StartOperation();  // its own clip step does nothing
  if (Engine::LineRenderer* line = _line.Get()) line->SetPositionCount(2);
  UpdateLine();
  SetScalpelPartActive(_line.Get(), true);
}

void ShaderScalpelOperation::CompleteOperation() {
  SwipeOperation::CompleteOperation();
  SetScalpelPartActive(_line.Get(), false);
}

void ShaderScalpelOperation::DoLogic() {
  MoveInstrumentToTargetPosition();
  // Takes the place of the base class's SetAnimationTime call, since this override does not run
  // SwipeOperation::DoLogic.
  if (Engine::MeshRenderer* mesh = _mesh.Get()) mesh->GetMaterial().SetFloat(Engine::Material::PROGRESS, Progress());
  UpdateLine();
}

void ShaderScalpelOperation::UpdateLine() {
  if (Engine::LineRenderer* line = _line.Get())
    GuideLine::Update(*line, StartPosition(), EndPosition(), Progress(), _lineSpeed, _lineOffsetY, _lineTextureOffset);
}
