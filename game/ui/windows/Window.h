#pragma once
// The component on a window's root object. The window manager makes windows from their
// templates (inactive, under the windows canvas), sets Data, and shows a window by activating its
// object. Closing goes through the window's animation (the first IWindowAnimation component on
// the same object, looked up on creation) and ends in the manager's callback; a window without
// one, or one whose object is not active (nothing to animate), calls back at once.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace DarirUreDuvideder::UserInterfaceManager {

class IWindowAnimation;
class WindowData;

class Window : public Engine::Component {
 public:
  // Which window this is; set by the manager when it makes the window.
  std::shared_ptr<WindowData> Data;

  // Plays the closing animation, then calls `action` (may be empty).
  virtual void CloseWindow(std::function<void()> action);
  // Plays the opening animation again on a window whose object is already active.
  void ReplayOpening();

  // The animation component, or null (none on the object, or not created yet).
  [[nodiscard]] IWindowAnimation* Animation() const;

  // Bookkeeping of the manager: how often the window was opened, and whether a close was asked
  // for since the last opening (so a request made before a later opening is known to be stale).
  [[nodiscard]] std::uint64_t Openings() const { return _openings; }
  [[nodiscard]] bool IsClosing() const { return _closing; }
  void MarkOpened() {
    ++_openings;
    _closing = false;
  }

  static void Describe(Engine::TypeBuilder<Window>&) {}

 protected:
  void OnCreate() override;

 private:
  Engine::Ref<Engine::Component> _anim;
  std::uint64_t _openings = 0;
  bool _closing = false;
};

}  // namespace DarirUreDuvideder::UserInterfaceManager
