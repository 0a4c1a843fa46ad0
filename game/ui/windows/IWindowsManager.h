#pragma once
// The window manager's contract, as components and services ask for it (one per game scene, a
// single instance of the scene's container). Windows are named by their WindowData; see
// WindowsManager.h for how requests stack windows.

#include "engine/core/Ref.h"

#include <memory>

namespace Engine::Di {
class Container;
}
namespace Engine::Ui {
class Canvas;
}

namespace DarirUreDuvideder::UserInterfaceManager {

class Window;
class WindowData;

class IWindowsManager {
 public:
  virtual ~IWindowsManager() = default;

  // The window of the latest open or close request (the one being opened or closed, not
  // necessarily the top); null before the first request.
  [[nodiscard]] virtual Window* CurrentWindow() const = 0;
  // The container that instantiates the canvas and the windows (not owned; it must outlive the
  // manager, as the container that owns the manager does) and the canvas template.
  virtual void Setup(Engine::Di::Container& container, Engine::Ref<Engine::Ui::Canvas> canvas) = 0;
  // Shows the window of `data` on top, first closing the top window when `closeLastWindow`.
  virtual void OpenWindow(const std::shared_ptr<WindowData>& data, bool closeLastWindow) = 0;
  // Opens the window below the top again (nothing with fewer than two windows).
  virtual void OpenPreviousWindow(bool closeLastWindow) = 0;
  // Closes the window of `data`; logs an error when it was never made.
  virtual void CloseWindow(const std::shared_ptr<WindowData>& data) = 0;
  // Closes the top window (nothing without windows).
  virtual void CloseCurrentWindow() = 0;
};

}  // namespace DarirUreDuvideder::UserInterfaceManager
