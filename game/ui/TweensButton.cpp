#include "game/ui/TweensButton.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "game/toolkit/Utilities.h"

namespace DarirUreDuvideder::Tweens {

void TweensButton::Describe(Engine::TypeBuilder<TweensButton>& t) {
  t.Base<UserInterfaceManager::AbstractButton>()
      .Field("_straight", &TweensButton::_straight)
      .Field("_enableObjects", &TweensButton::_enableObjects)
      .Field("_disableObjects", &TweensButton::_disableObjects)
      .Field("_tweens", &TweensButton::_tweens);
}

void TweensButton::OnButtonClick() {
  // The list helper skips dead entries and logs them itself.
  Utilities::Utilities::SetActive(_enableObjects, true);
  Utilities::Utilities::SetActive(_disableObjects, false);
  std::size_t skipped = 0;
  for (const Engine::Ref<AbstractTween>& entry : _tweens) {
    // Re-read each entry: a tween's start may destroy what a later entry points at.
    if (AbstractTween* tween = entry.Get()) {
      tween->Execute(_straight);
    } else {
      ++skipped;
    }
  }
  if (skipped > 0)
    Engine::Log::Error("TweensButton on '{}': {} tween entries are missing or destroyed and were skipped",
                       Owner().Name(), skipped);
}

}  // namespace DarirUreDuvideder::Tweens
