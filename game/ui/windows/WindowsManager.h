#pragma once
// The window manager: makes each window the first time it is asked for (from its WindowData's
// template, inactive, under the windows canvas, which is itself made on the first request), keeps
// every window it made for reuse, and keeps them in a list ordered by how recently each was on
// top: the last entry is the top window, the one below it the previous top.
//
// Opening with closing plays the top window's closing first and shows the new window when it has
// finished; opening without closing shows the new window at once, over the others. Closing a
// window plays its closing, hides it and puts it just below the top, so OpenPreviousWindow brings
// it back. Windows are never removed from the list or destroyed.
//
// Every request keeps its own windows: a request made while an earlier one waits for a closing
// animation does not change what the earlier one shows or hides. A close asked for before a later
// opening of the same window is dropped when its animation ends, and opening a window that is
// shown but closing (the top window reopened with closing, say) plays its opening again.

#include "engine/core/Ref.h"
#include "game/ui/windows/IWindowsManager.h"
#include "game/ui/windows/Window.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine::Ui {
class Canvas;
}

namespace DarirUreDuvideder::UserInterfaceManager {

class WindowsManager : public IWindowsManager {
 public:
  WindowsManager();
  ~WindowsManager() override;
  WindowsManager(const WindowsManager&) = delete;
  WindowsManager& operator=(const WindowsManager&) = delete;

  [[nodiscard]] Window* CurrentWindow() const override { return _nextWindow.Get(); }
  void Setup(Engine::Di::Container& container, Engine::Ref<Engine::Ui::Canvas> canvas) override;
  void OpenWindow(const std::shared_ptr<WindowData>& data, bool closeLastWindow) override;
  void OpenPreviousWindow(bool closeLastWindow) override;
  void CloseWindow(const std::shared_ptr<WindowData>& data) override;
  void CloseCurrentWindow() override;

  // Makes the canvas from its template; the requests call it first when it has not run yet.
  void Init();

  // The window made for `data`, or null when none was made yet.
  [[nodiscard]] Window* FindWindow(const WindowData& data) const;
  // The window list, bottom to top.
  [[nodiscard]] std::vector<Window*> Windows() const;
  // The canvas instance the windows live under (null before Init, or without a template).
  [[nodiscard]] Engine::Ui::Canvas* WindowsCanvas() const;

 private:
  struct OpenRequest {
    Engine::Ref<Window> Next;
    Engine::Ref<Window> Closed;  // the top window this request closed, if it closed one
    std::uint64_t ClosedOpenings = 0;
    bool NeedClose = false;  // the request asked to hide the window that was on top
  };

  Window* CreateWindow(const std::shared_ptr<WindowData>& data);
  void ActivateWindow(const OpenRequest& request);
  void DeactivateWindow(const Engine::Ref<Window>& window, std::uint64_t openings);
  // The top window; entries whose object was destroyed by someone else are dropped first.
  Window* LastWindow();
  void Prune();
  void MoveToTop(Window& window);

  struct Entry {
    std::shared_ptr<WindowData> Data;
    Engine::Ref<Window> Instance;
  };

  Engine::Di::Container* _container = nullptr;
  std::unordered_map<const WindowData*, Entry> _windowsDictionary;
  std::vector<Engine::Ref<Window>> _windowsList;
  Engine::Ref<Window> _nextWindow;
  Engine::Ref<Engine::Ui::Canvas> _canvas;
  bool _inited = false;
  // Callbacks held by window animations check it, so none reaches a manager that is gone.
  std::shared_ptr<WindowsManager*> _self;
};

}  // namespace DarirUreDuvideder::UserInterfaceManager
