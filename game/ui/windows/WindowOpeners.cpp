/*
 * Turns a level start or a component's own start into a request to the windows manager. Both
 * components go through the file-local Open, which needs the window field set and the manager
 * injected. Only the level-start one holds a subscription, made in Construct and ended in
 * OnDestroy.
 */
#include "game/ui/windows/WindowOpeners.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "game/level/LevelNotifier.h"

namespace DarirUreDuvideder::UserInterfaceManager {

namespace {
void Open(const std::shared_ptr<IWindowsManager>& manager, const std::shared_ptr<WindowData>& window,
          const Engine::Component& opener) {
  if (!window) {
    Engine::Log::Error("The window opener on '{}' has no window set", opener.Name());
    return;
  }
  if (!manager) {
    Engine::Log::Error("The window opener on '{}' has no window manager", opener.Name());
    return;
  }
  // With true, an active top window plays its closing first, so this one may appear some frames
  // later.
  manager->OpenWindow(window, true);
}
}  // namespace

void OpenWindowOnLevelStart::Construct(std::shared_ptr<LevelNotifier> levelNotifier,
                                       std::shared_ptr<IWindowsManager> manager) {
  // A repeated injection must drop the old subscription while the old notifier is still known;
  // otherwise one level start could call OpenWindow twice.
  if (_levelNotifier) _levelNotifier->OnLevelStart.Remove(this, &OpenWindowOnLevelStart::OpenWindow);
  _levelNotifier = std::move(levelNotifier);
  _manager = std::move(manager);
  if (_levelNotifier) _levelNotifier->OnLevelStart.Add(this, &OpenWindowOnLevelStart::OpenWindow);
}

void OpenWindowOnLevelStart::OnDestroy() {
  if (_levelNotifier) _levelNotifier->OnLevelStart.Remove(this, &OpenWindowOnLevelStart::OpenWindow);
}

void OpenWindowOnLevelStart::OpenWindow() {
  Open(_manager, _window, *this);
}

void OpenWindowOnLoad::OnStart() {
  Open(_manager, _window, *this);
}

void OpenWindowOnLevelStart::Describe(Engine::TypeBuilder<OpenWindowOnLevelStart>& t) {
  t.Field("_window", &OpenWindowOnLevelStart::_window);
  t.Inject(&OpenWindowOnLevelStart::Construct);
}

void OpenWindowOnLoad::Describe(Engine::TypeBuilder<OpenWindowOnLoad>& t) {
  t.Field("_window", &OpenWindowOnLoad::_window);
  t.Inject(&OpenWindowOnLoad::Construct);
}

}  // namespace DarirUreDuvideder::UserInterfaceManager
