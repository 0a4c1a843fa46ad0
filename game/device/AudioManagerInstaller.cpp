/*
 * Binds the scene's AudioManager through a shared_ptr that has a pointer but no control block. It
 * tests as non-null with a use count of 0, so holders neither delete the component nor keep it
 * alive.
 */
#include "game/device/AudioManagerInstaller.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"

void AudioManagerInstaller::Describe(Engine::TypeBuilder<AudioManagerInstaller>& t) {
  t.Field("_audioManager", &AudioManagerInstaller::_audioManager);
}

void AudioManagerInstaller::InstallBindings(Engine::Di::Container& container) {
  AudioManager* audio = _audioManager.Get();
  if (audio == nullptr) {
    Engine::Log::Error("AudioManagerInstaller on '{}' names no AudioManager; nothing is bound", Owner().Name());
    return;
  }
  // Shares no ownership: the scene object owns the component and outlives every injection.
  container.Bind<AudioManager>().FromInstance(std::shared_ptr<AudioManager>(std::shared_ptr<void>(), audio));
}
