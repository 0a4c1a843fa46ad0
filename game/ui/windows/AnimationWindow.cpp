#include "game/ui/windows/AnimationWindow.h"

#include "engine/anim/Animator.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"

namespace DarirUreDuvideder::UserInterfaceManager {

namespace {
// Runs the actions of a finished closing in request order. The list is taken first: an action
// may close this window again.
void RunActions(std::vector<std::function<void()>>& pending) {
  std::vector<std::function<void()>> actions;
  actions.swap(pending);
  for (auto& action : actions)
    if (action) action();
}
}  // namespace

void AnimationWindow::OnCreate() {
  _anim = GetComponent<Engine::Animator>();
  if (!_anim) Engine::Log::Error("AnimationWindow on '{}' has no Animator beside it; it will not animate", Name());
}

void AnimationWindow::OnActivate() {
  SetOpen(true);
}

void AnimationWindow::OnDeactivate() {
  // The task ends with the activation; a hidden window has nothing left to close.
  _pendingActions.clear();
  _open = false;
}

void AnimationWindow::OpenWindow() {
  SetOpen(true);
}

void AnimationWindow::SetOpen(bool open) {
  _open = open;
  if (Engine::Animator* animator = _anim.Get()) animator->SetBool(_animOpenKey, open);
}

void AnimationWindow::CloseWindow(std::function<void()> action) {
  if (!IsActiveAndEnabled()) {
    if (action) action();
    return;
  }
  const bool startsClosing = _open || !_closeTask.IsRunning();
  SetOpen(false);
  _pendingActions.push_back(std::move(action));
  if (!startsClosing) return;
  _closeTask.Stop();
  _closeTask = Engine::StartTask(*this, CloseWindowWithDelay(), "AnimationWindow.CloseWindow");
}

Engine::FrameTask AnimationWindow::CloseWindowWithDelay() {
  co_await Engine::Wait::RealSeconds(_closeAnimTime);
  // Cleared first, so an action that closes this window again starts a closing of its own.
  _closeTask = {};
  RunActions(_pendingActions);
}

void AnimationWindow::Describe(Engine::TypeBuilder<AnimationWindow>& t) {
  t.Field("_animOpenKey", &AnimationWindow::_animOpenKey).Field("_closeAnimTime", &AnimationWindow::_closeAnimTime);
}

}  // namespace DarirUreDuvideder::UserInterfaceManager
