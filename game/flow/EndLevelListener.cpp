/*
 * Turns a level-complete event into a delayed choice of window. The event starts a task owned by
 * this component; after the delay the task reads the save, picks the window and remembers the one
 * that came up. IsEndingLevel joins the two phases: the running task first, then that window for
 * as long as its object is active.
 */
#include "game/flow/EndLevelListener.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/save/GameSaver.h"
#include "game/ui/windows/Window.h"

void EndLevelListener::Construct(
    std::shared_ptr<LevelNotifier> levelChangesNotifier, std::shared_ptr<NewItemUnlock> newItemUnlock,
    std::shared_ptr<DarirUreDuvideder::UserInterfaceManager::IWindowsManager> windowsManager,
    std::shared_ptr<LevelShifter> levels) {
  _levelChangesNotifier = std::move(levelChangesNotifier);
  _newItemUnlock = std::move(newItemUnlock);
  _windowsManager = std::move(windowsManager);
  _levels = std::move(levels);
}

void EndLevelListener::OnStart() {
  // The level list is not required here: without it the campaign check is false and the other two
  // windows still work.
  if (!_levelChangesNotifier || !_newItemUnlock || !_windowsManager) {
    Engine::Log::Error("EndLevelListener '{}': not injected; the scene needs the services and window installers",
                       Name());
    return;
  }
  _levelChangesNotifier->OnLevelComplete.Add(this, &EndLevelListener::OpenWinScreen);
  _subscribed = true;
}

void EndLevelListener::OnDestroy() {
  // The flag also covers the case where OnStart gave up, when the notifier may be null.
  if (_subscribed) _levelChangesNotifier->OnLevelComplete.Remove(this, &EndLevelListener::OpenWinScreen);
}

void EndLevelListener::OpenWinScreen() {
  if (!IsActiveAndEnabled()) return;  // a hidden listener's window would never open
  _opening = Engine::StartTask(*this, OpenWindowWithDelay(), "EndLevelListener.OpenWindowWithDelay");
}

Engine::FrameTask EndLevelListener::OpenWindowWithDelay() {
  _endWindow = nullptr;
  co_await Engine::Wait::Seconds(_delay);
  // A negative index means nothing was unlocked. The campaign window, tested next, wins even when
  // something was.
  const bool unlocked = _newItemUnlock->Index(GameSaver::Of(GetRuntime())) >= 0;
  if (_campaignCompleteWindow && CompletedTheCampaign())
    _windowsManager->OpenWindow(_campaignCompleteWindow, true);
  else
    _windowsManager->OpenWindow(unlocked ? _newItemWindow : _winWindow, true);
  _endWindow = _windowsManager->CurrentWindow();
}

bool EndLevelListener::CompletedTheCampaign() const {
  const int count = _levels ? _levels->LevelCount() : 0;
  const int saved = GameSaver::Of(GetRuntime()).Save().LevelProgress.LevelIndex;
  // With 10 levels, a saved index of 20 ends the second round and 13 does not. The count test
  // prevents a modulo by zero, and the saved test keeps index 0, where no level is behind the
  // player, from passing.
  return count > 0 && saved > 0 && saved % count == 0;
}

bool EndLevelListener::IsEndingLevel() const {
  if (IsWindowPending()) return true;
  const DarirUreDuvideder::UserInterfaceManager::Window* window = _endWindow.Get();
  return window != nullptr && window->Owner().ActiveSelf();
}

void EndLevelListener::Describe(Engine::TypeBuilder<EndLevelListener>& t) {
  t.Field("_winWindow", &EndLevelListener::_winWindow)
      .Field("_newItemWindow", &EndLevelListener::_newItemWindow)
      .Field("_campaignCompleteWindow", &EndLevelListener::_campaignCompleteWindow)
      .Field("_delay", &EndLevelListener::_delay);
  t.Inject(&EndLevelListener::Construct);
}
