#include "game/device/AudioManager.h"

#include "engine/audio/Audio.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/save/GameSaver.h"

void AudioClipVolumePair::Describe(Engine::TypeBuilder<AudioClipVolumePair>& t) {
  t.Field("Clip", &AudioClipVolumePair::Clip).Field("Volume", &AudioClipVolumePair::Volume);
}

void AudioManager::Describe(Engine::TypeBuilder<AudioManager>& t) {
  t.Field("_source", &AudioManager::_source)
      .Field("_tapSound", &AudioManager::_tapSound)
      .Field("_bubbleSound", &AudioManager::_bubbleSound);
}

void AudioManager::OnStart() {
  SetVolume(GameSaver::Save().Settings.SoundsOn, false);
}

void AudioManager::SetVolume(bool on, bool needSave) {
  GetRuntime().Service<Engine::Audio>().SetMasterVolume(on ? 1.0f : 0.0f);
  if (!needSave) return;
  GameSaver::Save().Settings.SoundsOn = on;
  GameSaver::SaveChanged();
}

void AudioManager::PlayOneShot(const std::shared_ptr<Engine::AudioClip>& clip, float volume) {
  if (!GameSaver::Save().Settings.SoundsOn || !clip) return;
  Engine::AudioSource* source = _source.Get();
  if (source == nullptr) {
    Engine::Log::Error("AudioManager on '{}' has no audio source; '{}' is not played", Owner().Name(),
                       clip->AssetName());
    return;
  }
  source->PlayOneShot(clip, volume);
}

void AudioManager::Tap() {
  PlayOneShot(_tapSound.Clip, _tapSound.Volume);
}

void AudioManager::Bubble() {
  PlayOneShot(_bubbleSound.Clip, _bubbleSound.Volume);
}
