#include "game/ui/windows/TweenAnimationWindow.h"

#include "engine/authoring/TypeRegistry.h"

namespace DarirUreDuvideder::UserInterfaceManager {

void TweenAnimationWindow::OnActivate() {
  OpenWindow();
}

void TweenAnimationWindow::OnDeactivate() {
  _pendingActions.clear();
}

void TweenAnimationWindow::OpenWindow() {
  if (_animOpen) AnimTweens(true);
}

void TweenAnimationWindow::AnimTweens(bool straight) {
  for (const auto& tween : _tweens)
    if (Tweens::AbstractTween* t = tween.Get()) t->Execute(straight);
}

bool TweenAnimationWindow::AllTweensCompleted() const {
  for (const auto& tween : _tweens) {
    const Tweens::AbstractTween* t = tween.Get();
    if (t != nullptr && !t->IsCompleted()) return false;
  }
  return true;
}

void TweenAnimationWindow::CloseWindow(std::function<void()> action) {
  if (!_animClose || !IsActiveAndEnabled()) {
    if (action) action();
    return;
  }
  AnimTweens(false);
  _pendingActions.push_back(std::move(action));
  // One wait serves every request made while the closing runs: the last backward play is the one
  // all of them wait for.
  if (!_closeTask.IsRunning())
    _closeTask = Engine::StartTask(*this, CloseWindowWithDelay(), "TweenAnimationWindow.CloseWindow");
}

Engine::FrameTask TweenAnimationWindow::CloseWindowWithDelay() {
  co_await Engine::Wait::Until([this] { return AllTweensCompleted() || !_animClose; });
  // Taken first: an action may close this window again, which starts a new wait.
  std::vector<std::function<void()>> actions;
  actions.swap(_pendingActions);
  _closeTask = {};
  for (auto& action : actions)
    if (action) action();
}

void TweenAnimationWindow::Describe(Engine::TypeBuilder<TweenAnimationWindow>& t) {
  t.Field("_animOpen", &TweenAnimationWindow::_animOpen)
      .Field("_animClose", &TweenAnimationWindow::_animClose)
      .Field("_tweens", &TweenAnimationWindow::_tweens);
}

}  // namespace DarirUreDuvideder::UserInterfaceManager
