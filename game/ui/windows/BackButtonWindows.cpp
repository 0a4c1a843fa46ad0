/*
 * Turns the runtime's back request into a window manager call. The handler is attached only
 * between activation and deactivation, so an inactive component does not react.
 */
#include "game/ui/windows/BackButtonWindows.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/ui/windows/Window.h"

namespace DarirUreDuvideder::UserInterfaceManager {

void BackButtonWindows::OnActivate() {
  _handler = GetRuntime().OnBackRequested.Add(this, &BackButtonWindows::Back);
  _listening = true;
}

void BackButtonWindows::OnDeactivate() {
  // The flag keeps Remove from being called with a handler id that no activation has set.
  if (_listening) GetRuntime().OnBackRequested.Remove(_handler);
  _listening = false;
}

void BackButtonWindows::Back() {
  if (!_manager) {
    Engine::Log::Error("BackButtonWindows '{}': no window manager was injected", Name());
    return;
  }
  const Window* top = _manager->CurrentWindow();
  // Holds with no window, with a top window whose object is switched off, or with the base window
  // on top. If _baseWindow is unset the last case never applies, and an active top window is
  // always left for the previous one.
  const bool baseOnly = top == nullptr || !top->Owner().ActiveSelf() || (_baseWindow && top->Data == _baseWindow);
  if (baseOnly) {
    if (_settingsWindow) _manager->OpenWindow(_settingsWindow, true);
  } else {
    // As the windows' own close buttons do: back to the window underneath.
    _manager->OpenPreviousWindow(true);
  }
}

void BackButtonWindows::Describe(Engine::TypeBuilder<BackButtonWindows>& t) {
  t.Field("_baseWindow", &BackButtonWindows::_baseWindow).Field("_settingsWindow", &BackButtonWindows::_settingsWindow);
  t.Inject(&BackButtonWindows::Construct);
}

}  // namespace DarirUreDuvideder::UserInterfaceManager
