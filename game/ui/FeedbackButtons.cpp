/*
 * Passes a button's click on to the haptics or the sound player, which decide for themselves
 * whether anything is felt or heard.
 */
#include "game/ui/FeedbackButtons.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/device/HapticsManager.h"

void HapticButton::Describe(Engine::TypeBuilder<HapticButton>& t) {
  t.Field("_type", &HapticButton::_type);
}

void HapticButton::OnButtonClick() {
  HapticsManager::Activate(GetRuntime(), _type);
}

void TapSoundButton::Describe(Engine::TypeBuilder<TapSoundButton>& t) {
  t.Inject(&TapSoundButton::Construct);
}

void TapSoundButton::OnButtonClick() {
  if (AudioManager* audio = _audioManager.Get()) {
    audio->Tap();
  } else {
    // A missing player is logged on each tap, since nothing here remembers an earlier report.
    Engine::Log::Error("TapSoundButton on '{}' has no sound player", Owner().Name());
  }
}
