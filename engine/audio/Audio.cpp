/*
 * Checks and clamps volumes, then forwards plays to the current backend. It starts with the
 * recording null backend, and UseMixerBackend swaps in the real one at most once. _null is a
 * second, non-owning view of that first backend and is non-null only while it is installed.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Audio::Audio(Runtime& runtime) : _runtime(runtime) {
  auto backend = std::make_unique<NullAudioBackend>();
  _null = backend.get();
  _backend = std::move(backend);
}

Audio::~Audio() = default;

void Audio::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume) {
  if (!clip) {
    Log::Error("Audio::PlayOneShot: no clip");
    return;
  }
  if (!std::isfinite(volume)) {
    Log::Error("Audio::PlayOneShot('{}'): volume {} is not a number", clip->AssetName(), volume);
    return;
  }
  _backend->Play(clip, std::clamp(volume, 0.0f, 1.0f), _runtime.GetClock().FrameCount, _masterVolume);
}

void Audio::SetMasterVolume(float volume) {
  if (!std::isfinite(volume)) {
    Log::Error("Audio::SetMasterVolume: {} is not a number", volume);
    return;
  }
  _masterVolume = std::clamp(volume, 0.0f, 1.0f);
  _backend->SetMasterVolume(_masterVolume);
}

bool Audio::UseMixerBackend() {
  if (_usesMixer) return true;
  auto mixer = MixerAudioBackend::Open();
  if (!mixer) return false;
  // The new backend has not seen earlier SetMasterVolume calls, so it gets the stored volume
  // before it takes over.
  mixer->SetMasterVolume(_masterVolume);
  _backend = std::move(mixer);
  // The assignment above destroyed the null backend and its records.
  _null = nullptr;
  _usesMixer = true;
  return true;
}

const std::vector<PlayedSound>& Audio::RecordedPlays() const {
  static const std::vector<PlayedSound> NONE;
  return _null ? _null->Plays : NONE;
}

void Audio::ClearRecordedPlays() {
  if (_null) _null->Plays.clear();
}

}  // namespace Engine
