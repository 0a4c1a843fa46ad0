/*
 * Shows the tray while a tweezers operation runs and hands out the points where bodies are laid.
 * Level notifications set _out and play the tween one way or the other; the end of the tween then
 * decides by _out whether the children are hidden. The points form a queue that is used up from
 * the front and not refilled here.
 */
#include "game/operations/tweezers/TweezersTable.h"

#include "engine/authoring/TypeBuilder.h"
#include "engine/core/Log.h"
#include "game/operations/tweezers/TweezersOperation.h"

void TweezersTable::Construct(std::shared_ptr<LevelNotifier> levelChangesNotifier) {
  _levelChangesNotifier = std::move(levelChangesNotifier);
}

void TweezersTable::OnStart() {
  // Hides the children and not the tray's own object, which has to keep receiving the
  // notifications.
  ShowChildren(false);
  if (auto* tween = _tween.Get()) tween->onComplete.Add(this, &TweezersTable::OnTweenCompleted);
  if (!_levelChangesNotifier) return;
  _levelChangesNotifier->OnOperationStarted.Add(this, &TweezersTable::OnOperationStarted);
  _levelChangesNotifier->OnOperationCompleted.Add(this, &TweezersTable::OnOperationCompleted);
  // Remembers that the handlers were added, so OnDestroy() removes them only if this point was
  // reached.
  _subscribed = true;
}

void TweezersTable::OnDestroy() {
  if (auto* tween = _tween.Get()) tween->onComplete.Remove(this, &TweezersTable::OnTweenCompleted);
  if (!_subscribed || !_levelChangesNotifier) return;
  _levelChangesNotifier->OnOperationStarted.Remove(this, &TweezersTable::OnOperationStarted);
  _levelChangesNotifier->OnOperationCompleted.Remove(this, &TweezersTable::OnOperationCompleted);
  _subscribed = false;
}

void TweezersTable::OnOperationStarted(Operation& operation) {
  if (dynamic_cast<TweezersOperation*>(&operation) == nullptr) return;
  // Children must be active before the tween plays, or the tray would slide in unseen.
  _out = true;
  ShowChildren(true);
  PlayTween(true);
}

// Unlike the start handler this does not look at the kind of operation: any completion sends the
// tray back.
void TweezersTable::OnOperationCompleted(Operation& prev) {
  (void)prev;
  _out = false;
  PlayTween(false);
}

void TweezersTable::OnTweenCompleted() {
  // The tween reports its end here whichever way it ran, so a tray that has just come out must be
  // left visible.
  if (!_out) ShowChildren(false);
}

void TweezersTable::ShowChildren(bool shown) {
  Engine::Transform& tray = GetTransform();
  for (std::size_t i = 0; i < tray.ChildCount(); ++i) tray.GetChild(i).Owner().SetActive(shown);
}

void TweezersTable::PlayTween(bool straight) {
  if (auto* tween = _tween.Get()) {
    tween->Execute(straight);
  } else {
    Engine::Log::Error("TweezersTable '{}' has no tween to show or hide it", Name());
  }
}

// An empty list or a lost point gives the origin, which a caller cannot tell from a real point
// there.
Engine::Vec3 TweezersTable::GetPoint() const {
  if (_points.empty()) return {0, 0, 0};
  const Engine::Transform* point = _points.front().Get();
  return point != nullptr ? point->Position() : Engine::Vec3(0, 0, 0);
}

Engine::Vec3 TweezersTable::GetPointAndRemove() {
  const Engine::Vec3 point = GetPoint();
  // With points A, B and C, this call returns A and the next GetPoint() gives B. A lost front
  // entry is used up in the same way.
  if (!_points.empty()) _points.erase(_points.begin());
  return point;
}

void TweezersTable::Describe(Engine::TypeBuilder<TweezersTable>& t) {
  t.Field("_tween", &TweezersTable::_tween).Field("_points", &TweezersTable::_points);
  t.Inject(&TweezersTable::Construct);
}
