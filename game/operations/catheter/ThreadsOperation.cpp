/*
 * Runs the thread operation on top of the base swipe, adding a thread object and an idle hint.
 * Each logic frame moves the instrument, sets the clip to the progress and then checks how long
 * the player has been idle. Presses, releases and completion feed the shared _lastActivityTime,
 * which decides when the next hint sweep may start.
 */
#include "game/operations/catheter/ThreadsOperation.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/operations/catheter/PathHint.h"

namespace {

template <class T>
void SetThreadPartActive(T* part, bool active) {
  if (part != nullptr) part->Owner().SetActive(active);
}

}  // namespace

void ThreadsOperation::Init(Engine::Transform* spawnPoint, OperationsManager* operationsManager) {
  SwipeOperation::Init(spawnPoint, operationsManager);
  SetThreadPartActive(_hand.Get(), false);
}

void ThreadsOperation::OnStart() {
  // A start in the same frame has already shown the thread; it stays.
  if (!_started) SetThreadPartActive(_thread.Get(), false);
}

void ThreadsOperation::StartOperation() {
  if (_thread.IsEmpty()) Engine::Log::Error("ThreadsOperation '{}' has no thread object", Name());
  if (_hand.IsEmpty()) Engine::Log::Error("ThreadsOperation '{}' has no hint hand", Name());
  _started = true;
  SwipeOperation::StartOperation();  // measures the path, plays the clip, starts the base
  SetThreadPartActive(_thread.Get(), true);
}

void ThreadsOperation::CompleteOperation() {
  SwipeOperation::CompleteOperation();
  StopInactivityCoroutine();
}

void ThreadsOperation::OnPointerDown() {
  SetTargetPositionByProgress();
  StopInactivityCoroutine();
}

// Unlike a press, a release restarts the idle clock without stopping a sweep that is already
// running.
void ThreadsOperation::OnPointerUp() {
  SwipeOperation::OnPointerUp();
  _lastActivityTime = Engine::Time::TimeSinceStart();
}

void ThreadsOperation::DoLogic() {
  MoveInstrumentToTargetPosition();
  SetAnimationTime(Progress());
  // The idle test stays true on every frame once passed, so the running check keeps it to one
  // sweep. With activity at 10 s and a duration of 3, the first frame after 13 s starts it.
  if (Engine::Time::TimeSinceStart() - _lastActivityTime > _inactivityDuration && !_inactivityCoroutine.IsRunning() &&
      !_hand.IsEmpty()) {
    _inactivityCoroutine = Engine::StartTask(
        *this, PathHint::Sweep(Engine::Ref<SwipeOperation>(this), _hand, _handSpeed, _trail), "Threads hint");
  }
}

// The task is stopped before parking, since a live sweep would move the hand off the start point
// again.
void ThreadsOperation::StopInactivityCoroutine() {
  _lastActivityTime = Engine::Time::TimeSinceStart();
  _inactivityCoroutine.Stop();
  _inactivityCoroutine.Reset();
  PathHint::Park(_hand.Get(), StartPosition(), _trail.Get());
}
