#pragma once
// A window animation made of tween components: the tweens play forwards when the window opens
// and backwards when it closes, and the closing ends when every tween has completed.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Tasks.h"
#include "game/toolkit/tweens/AbstractTween.h"
#include "game/ui/windows/IWindowAnimation.h"

#include <functional>
#include <vector>

namespace DarirUreDuvideder::UserInterfaceManager {

class TweenAnimationWindow : public Engine::Component, public IWindowAnimation {
 public:
  void OpenWindow() override;
  // With _animClose: plays the tweens backwards and calls `action` once all of them completed
  // (checked once per frame; also when _animClose is switched off meanwhile). Without: at once.
  void CloseWindow(std::function<void()> action) override;

  // Execute(straight) on every tween, in list order.
  void AnimTweens(bool straight);
  // True when every tween reports IsCompleted (true for none).
  [[nodiscard]] bool AllTweensCompleted() const;

  static void Describe(Engine::TypeBuilder<TweenAnimationWindow>& t);

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  Engine::FrameTask CloseWindowWithDelay();

  bool _animOpen = true;
  bool _animClose = true;
  std::vector<Engine::Ref<Tweens::AbstractTween>> _tweens;
  std::vector<std::function<void()>> _pendingActions;
  Engine::TaskHandle _closeTask;
};

}  // namespace DarirUreDuvideder::UserInterfaceManager
