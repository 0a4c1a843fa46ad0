#pragma once
// A window animation played by the animator on the same object: its bool parameter (_animOpenKey)
// is true while the window is shown and false while it closes. The closing is taken to last
// _closeAnimTime seconds of real time, so a window closes on time while the game is paused.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Tasks.h"
#include "game/ui/windows/IWindowAnimation.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Animator;
}

namespace DarirUreDuvideder::UserInterfaceManager {

class AnimationWindow : public Engine::Component, public IWindowAnimation {
 public:
  void OpenWindow() override;
  // Closes, then calls `action` _closeAnimTime real seconds after the closing began (a request
  // while the closing runs joins it; one after a reopening starts a new one).
  void CloseWindow(std::function<void()> action) override;

  static void Describe(Engine::TypeBuilder<AnimationWindow>& t);

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  Engine::FrameTask CloseWindowWithDelay();
  void SetOpen(bool open);

  std::string _animOpenKey = "IsOpen";
  float _closeAnimTime = 0;
  Engine::Ref<Engine::Animator> _anim;
  bool _open = false;
  std::vector<std::function<void()>> _pendingActions;
  Engine::TaskHandle _closeTask;
};

}  // namespace DarirUreDuvideder::UserInterfaceManager
