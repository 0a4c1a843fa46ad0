#pragma once
// Binds the scene's sound player in the scene's container, so that the sound switch, the tap
// sound buttons and every other sound maker are injected with it. Put it on the scene context's
// object, list it among the context's installers, and point _audioManager at the AudioManager of
// the scene. The container does not own the component: its object does, for the life of the scene.
// Haptics need no binding: HapticsManager is class-level.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Ref.h"
#include "engine/di/Installer.h"
#include "game/device/AudioManager.h"

class AudioManagerInstaller : public Engine::Di::ComponentInstaller {
 public:
  static void Describe(Engine::TypeBuilder<AudioManagerInstaller>& t);
  void InstallBindings(Engine::Di::Container& container) override;

 private:
  Engine::Ref<AudioManager> _audioManager;
};
