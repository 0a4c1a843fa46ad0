#pragma once
// The SDL_mixer backend of Audio (see Audio.h). Owns the SDL audio subsystem while it lives.

#include "engine/audio/Audio.h"

#include <map>
#include <memory>

struct Mix_Chunk;
struct _Mix_Music;
using Mix_Music = _Mix_Music;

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
  void PlayPitched(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, std::uint64_t frame,
                   float masterVolume) override;
  void StartLoop(std::uint32_t id, const std::shared_ptr<AudioClip>& clip, float volume) override;
  void StopLoop(std::uint32_t id) override;
  void PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  void SetMusicPaused(bool paused) override;
  void SetLoopsPaused(bool paused) override;

 private:
  MixerAudioBackend() = default;
  Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip);
  // The clip resampled to play at `pitch` (cached per clip and hundredth of pitch); the clip as
  // recorded when the device's sample format is not 16-bit.
  Mix_Chunk* PitchedChunkFor(const std::shared_ptr<AudioClip>& clip, float pitch);
  int FreeChannel();
  void StartOnChannel(Mix_Chunk* chunk, const AudioClip& clip, float volume, int loops, std::uint32_t loopId);

  struct CachedChunk {
    std::weak_ptr<AudioClip> Clip;
    Mix_Chunk* Chunk = nullptr;
    std::map<int, Mix_Chunk*> Pitched;  // by pitch × 100
  };
  std::map<const AudioClip*, CachedChunk> _chunks;
  std::map<std::uint32_t, int> _loopChannels;  // loop id -> channel
  Mix_Music* _music = nullptr;
  std::shared_ptr<AudioClip> _musicClip;  // the music streams from the clip's bytes
};

}  // namespace Engine
