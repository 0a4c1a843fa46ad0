/*
 * Turns button clicks into requests to the window manager. Each click handler first checks what it
 * needs, the injected manager and the window if it names one, and stops after the logged error
 * when one is absent. The handlers that replace the top window also switch their button off before
 * the request, and OnActivate switches it on again.
 */
#include "game/ui/windows/WindowButtons.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace DarirUreDuvideder::UserInterfaceManager {

void WindowButton::OnActivate() {
  AbstractButton::OnActivate();
  SetInteractable(true);
}

IWindowsManager* WindowButton::Manager() const {
  if (!_manager)
    Engine::Log::Error("{} on '{}' has no window manager; is the scene's installer listed?", "WindowButton", Name());
  return _manager.get();
}

bool WindowButton::HasWindow(const std::shared_ptr<WindowData>& window) const {
  if (!window) Engine::Log::Error("The window button '{}' has no window set", Name());
  return window != nullptr;
}

void WindowButton::SetInteractable(bool interactable) {
  if (Engine::Ui::Button* button = _btn.Get()) button->SetInteractable(interactable);
}

void OpenWindowButton::OnButtonClick() {
  if (!HasWindow(_window)) return;
  IWindowsManager* manager = Manager();
  if (manager == nullptr) return;
  // Switched off only when the top window is to close: without closing, this button's window stays
  // active, so no new activation would come to switch the button on again.
  if (_closeCurrentWindow) SetInteractable(false);
  manager->OpenWindow(_window, _closeCurrentWindow);
}

void CloseWindowButton::OnButtonClick() {
  if (!HasWindow(_window)) return;
  if (IWindowsManager* manager = Manager()) manager->CloseWindow(_window);
}

// A close changes the top only when its animation ends, so a second click during the animation
// asks to close the same window again, not the one below it.
void CloseCurrentWindowButton::OnButtonClick() {
  if (IWindowsManager* manager = Manager()) manager->CloseCurrentWindow();
}

void OpenPreviousWindowButton::OnButtonClick() {
  IWindowsManager* manager = Manager();
  if (manager == nullptr) return;
  SetInteractable(false);
  manager->OpenPreviousWindow(true);
}

// The injection is declared here once; the derived buttons list just their own fields and are
// registered with WindowButton as their base.
void WindowButton::Describe(Engine::TypeBuilder<WindowButton>& t) {
  t.Inject(&WindowButton::Construct);
}

void OpenWindowButton::Describe(Engine::TypeBuilder<OpenWindowButton>& t) {
  t.Field("_window", &OpenWindowButton::_window).Field("_closeCurrentWindow", &OpenWindowButton::_closeCurrentWindow);
}

void CloseWindowButton::Describe(Engine::TypeBuilder<CloseWindowButton>& t) {
  t.Field("_window", &CloseWindowButton::_window);
}

void CloseCurrentWindowButton::Describe(Engine::TypeBuilder<CloseCurrentWindowButton>&) {}

void OpenPreviousWindowButton::Describe(Engine::TypeBuilder<OpenPreviousWindowButton>&) {}

}  // namespace DarirUreDuvideder::UserInterfaceManager
