/*
 * Drives a fill bar from the level notifier's events. An operation's start empties and shows the
 * bar and launches UpdateProgress, a task that moves the fill a little on each frame; completion,
 * deactivation or destruction cancels it through `_cancel`. Construct has to hand over the
 * notifier before OnCreate, which does the subscribing, and OnDestroy takes the same three
 * handlers off again.
 */
#include "game/operations/views/OperationProgressView.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/operations/Operation.h"

#include <algorithm>

void OperationProgressView::Construct(std::shared_ptr<LevelNotifier> levelNotifier) {
  _levelNotifier = std::move(levelNotifier);
}

void OperationProgressView::OnCreate() {
  if (_levelNotifier) {
    _levelNotifier->OnLevelStart.Add(this, &OperationProgressView::Refresh);
    _levelNotifier->OnOperationStarted.Add(this, &OperationProgressView::OnOperationStarted);
    _levelNotifier->OnOperationCompleted.Add(this, &OperationProgressView::OnOperationCompleted);
  }
  // Runs without a notifier too, so the bar begins empty and hidden either way.
  Refresh();
}

void OperationProgressView::OnDestroy() {
  if (_cancel) _cancel->Cancel();
  if (!_levelNotifier) return;
  _levelNotifier->OnLevelStart.Remove(this, &OperationProgressView::Refresh);
  _levelNotifier->OnOperationStarted.Remove(this, &OperationProgressView::OnOperationStarted);
  _levelNotifier->OnOperationCompleted.Remove(this, &OperationProgressView::OnOperationCompleted);
}

void OperationProgressView::OnDeactivate() {
  // Refresh hides the object without cancelling anything itself; ending the fill task is left to
  // this hook.
  if (_cancel) _cancel->Cancel();
}

void OperationProgressView::Refresh() {
  if (Engine::Ui::Image* image = _image.Get()) image->SetFillAmount(0);
  Owner().SetActive(false);
}

void OperationProgressView::OnOperationStarted(Operation& operation) {
  if (Engine::Ui::Image* image = _image.Get()) image->SetFillAmount(0);
  Owner().SetActive(true);
  // A cancelled source stays cancelled, so each operation gets a new one and its task holds a
  // token of its own.
  _cancel.emplace();
  UpdateProgress(Engine::Ref<Operation>(&operation), _cancel->Token())
      .Forget(*this, "OperationProgressView.UpdateProgress");
}

void OperationProgressView::OnOperationCompleted(Operation& prev) {
  (void)prev;
  if (_cancel) _cancel->Cancel();
  Owner().SetActive(false);
}

Engine::Task<void> OperationProgressView::UpdateProgress(Engine::Ref<Operation> operation,
                                                         Engine::CancellationToken cancel) {
  while (!cancel.IsCancellationRequested()) {
    co_await Engine::Wait::NextFrame();
    // Checked again after the wait: the operation may have completed, or gone, meanwhile.
    const Operation* running = operation.Get();
    Engine::Ui::Image* image = _image.Get();
    if (cancel.IsCancellationRequested() || running == nullptr || image == nullptr) co_return;
    const float t = std::clamp(_speed * Engine::Time::DeltaTime(), 0.0f, 1.0f);
    const float fill = image->FillAmount();
    // Closes a share of the remaining gap: at speed 2 and a 0.016 s frame t is 0.032, so a fill of
    // 0 with progress 0.5 becomes 0.016. The clamp on t keeps a long frame from overshooting.
    image->SetFillAmount(fill + (running->Progress() - fill) * t);
  }
}

void OperationProgressView::Describe(Engine::TypeBuilder<OperationProgressView>& t) {
  t.Field("_image", &OperationProgressView::_image).Field("_speed", &OperationProgressView::_speed);
  t.Inject(&OperationProgressView::Construct);
}
