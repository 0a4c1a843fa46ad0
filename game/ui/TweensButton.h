#pragma once
// A button that switches lists of objects on and off and plays a list of tweens in one direction,
// for simple animated menus and panels built without code. On every press, in this order: every
// object of _enableObjects is activated, every object of _disableObjects deactivated (so an object
// in both lists ends inactive), then Execute(_straight) is called on each tween in list order (a
// playing tween that may not be interrupted ignores it; an interruptible one starts over).
//
// An entry that is missing or whose target was destroyed is skipped, with one error per press.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/toolkit/tweens/AbstractTween.h"
#include "game/ui/AbstractButton.h"

#include <vector>

namespace DarirUreDuvideder::Tweens {

class TweensButton : public UserInterfaceManager::AbstractButton {
 public:
  static void Describe(Engine::TypeBuilder<TweensButton>& t);

 protected:
  void OnButtonClick() override;

 private:
  bool _straight = true;
  std::vector<Engine::Ref<Engine::SceneObject>> _enableObjects;
  std::vector<Engine::Ref<Engine::SceneObject>> _disableObjects;
  std::vector<Engine::Ref<AbstractTween>> _tweens;
};

}  // namespace DarirUreDuvideder::Tweens
