#pragma once
// How a window shows and hides itself: a component on the window's root object. Opening starts
// on its own when the window's object becomes active (the component's activation hook), and
// OpenWindow plays it again on a window that is already shown. CloseWindow plays the closing and
// calls `action` once, when it has finished; a closing asked for again before the first finished
// still calls every action it was given, in order.

#include <functional>

namespace DarirUreDuvideder::UserInterfaceManager {

class IWindowAnimation {
 public:
  virtual ~IWindowAnimation() = default;
  virtual void OpenWindow() = 0;
  virtual void CloseWindow(std::function<void()> action) = 0;
};

}  // namespace DarirUreDuvideder::UserInterfaceManager
