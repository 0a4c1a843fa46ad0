#pragma once
// Buttons that answer a tap with feedback: a haptic pattern (silent while haptics are off in the
// settings) or the tap sound of the scene's sound player (silent while sound is off).

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Ref.h"
#include "engine/sdk/Haptics.h"
#include "game/device/AudioManager.h"
#include "game/ui/AbstractButton.h"

class HapticButton : public DarirUreDuvideder::UserInterfaceManager::AbstractButton {
 public:
  static void Describe(Engine::TypeBuilder<HapticButton>& t);

 protected:
  void OnButtonClick() override;

  Engine::Sdk::HapticPattern _type = Engine::Sdk::HapticPattern::LightImpact;
};

class TapSoundButton : public DarirUreDuvideder::UserInterfaceManager::AbstractButton {
 public:
  static void Describe(Engine::TypeBuilder<TapSoundButton>& t);
  void Construct(AudioManager& audioManager) { _audioManager = audioManager; }

 protected:
  void OnButtonClick() override;

 private:
  Engine::Ref<AudioManager> _audioManager;
};
