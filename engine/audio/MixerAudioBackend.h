#pragma once
// The SDL_mixer backend of Audio (see Audio.h). Owns the SDL audio subsystem while it lives.

#include "engine/audio/Audio.h"

#include <map>
#include <memory>

struct Mix_Chunk;

namespace Engine {

class MixerAudioBackend : public IAudioBackend {
 public:
  // Loads SDL_mixer (MixerLibrary.h) and opens the sound device. Null (with the reason logged)
  // when either cannot be done. May run on a worker thread while the main thread goes on with
  // frames (Audio::OpenMixerBackendInBackground).
  [[nodiscard]] static std::unique_ptr<MixerAudioBackend> Open();
  // How many times Open was called in this process: what tests of runs that must never open
  // the sound device count.
  [[nodiscard]] static int OpenAttempts();
  // Frees what SDL keeps for the calling thread (its error text): the last call of a worker
  // thread that called Open.
  static void ReleaseThreadState();
  ~MixerAudioBackend() override;

  void Play(const std::shared_ptr<AudioClip>& clip, float volume, std::uint64_t frame, float masterVolume) override;
  void SetMasterVolume(float volume) override;

 private:
  MixerAudioBackend() = default;
  Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip);
  int FreeChannel();

  struct CachedChunk {
    std::weak_ptr<AudioClip> Clip;
    Mix_Chunk* Chunk = nullptr;
  };
  std::map<const AudioClip*, CachedChunk> _chunks;
};

}  // namespace Engine
