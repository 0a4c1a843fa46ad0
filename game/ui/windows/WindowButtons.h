#pragma once
// Buttons that open and close windows through the scene's window manager. A button that opens a
// window with closing, or goes back to the previous window, is made non-interactable by its click
// and interactable again the next time its object is activated (normally when its window is shown
// again), so a closing window cannot be clicked twice. A button whose window is not set logs an
// error when clicked and does nothing.

#include "engine/authoring/TypeBuilderFwd.h"
#include "game/ui/AbstractButton.h"
#include "game/ui/windows/IWindowsManager.h"
#include "game/ui/windows/WindowData.h"

#include <memory>

namespace DarirUreDuvideder::UserInterfaceManager {

// The shared part: the injected manager, and interactable again on every activation.
class WindowButton : public AbstractButton {
 public:
  void Construct(std::shared_ptr<IWindowsManager> manager) { _manager = std::move(manager); }
  static void Describe(Engine::TypeBuilder<WindowButton>& t);

 protected:
  void OnActivate() override;
  // The manager, or null (logged) when the button was not injected.
  [[nodiscard]] IWindowsManager* Manager() const;
  // False (logged) when `window` is not set.
  [[nodiscard]] bool HasWindow(const std::shared_ptr<WindowData>& window) const;
  void SetInteractable(bool interactable);

  std::shared_ptr<IWindowsManager> _manager;
};

class OpenWindowButton : public WindowButton {
 public:
  static void Describe(Engine::TypeBuilder<OpenWindowButton>& t);

 protected:
  void OnButtonClick() override;

  std::shared_ptr<WindowData> _window;
  bool _closeCurrentWindow = true;
};

class CloseWindowButton : public WindowButton {
 public:
  static void Describe(Engine::TypeBuilder<CloseWindowButton>& t);

 protected:
  void OnButtonClick() override;

  std::shared_ptr<WindowData> _window;
};

class CloseCurrentWindowButton : public WindowButton {
 public:
  static void Describe(Engine::TypeBuilder<CloseCurrentWindowButton>& t);

 protected:
  void OnButtonClick() override;
};

class OpenPreviousWindowButton : public WindowButton {
 public:
  static void Describe(Engine::TypeBuilder<OpenPreviousWindowButton>& t);

 protected:
  void OnButtonClick() override;
};

}  // namespace DarirUreDuvideder::UserInterfaceManager
