#pragma once
// Audio: one-shot playback of clips with a volume, and a master volume.
//
// The Audio service of a runtime (runtime.Service<Audio>()) plays through a backend: the null
// backend (the default, used headless and in tests) records every play; the SDL_mixer backend,
// chosen by the executable with UseMixerBackend(), plays for real. One-shots overlap each other.
// Volumes are in [0, 1]: higher or lower values are clamped, non-finite ones rejected (error,
// nothing played or changed). The master volume scales every sound, also ones already playing.
// Clips are shared assets; the mixer backend keeps a decoded copy of each clip it played until
// the clip is gone. AudioSource is the component face of the service for scene-authored sounds.
//
// Start-up: probing for a sound device takes a good part of a second on some systems, and the
// mixer library is large; neither belongs before the first frame. A window's run asks for the
// device with OpenMixerBackendInBackground: it is opened on a worker thread (in a build without
// threads, on the main thread at the start of the frame after the first) while the game plays
// through the null backend, and the service switches to it at the start of the first frame after
// it is open. Headless and screenshot runs never ask, so they load no sound library at all.

#include "engine/audio/AudioClip.h"
#include "engine/core/Runtime.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

struct PlayedSound {
  std::shared_ptr<AudioClip> Clip;
  float Volume = 1;        // the one-shot's volume, clamped
  float MasterVolume = 1;  // the master volume when it started
  std::uint64_t Frame = 0;
};

class IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;
  virtual void Play(const std::shared_ptr<AudioClip>& clip, float volume, std::uint64_t frame, float masterVolume) = 0;
  virtual void SetMasterVolume(float volume) = 0;
};

// Plays nothing and records every request.
class NullAudioBackend : public IAudioBackend {
 public:
  void Play(const std::shared_ptr<AudioClip>& clip, float volume, std::uint64_t frame, float masterVolume) override {
    Plays.push_back({clip, volume, masterVolume, frame});
  }
  void SetMasterVolume(float) override {}
  std::vector<PlayedSound> Plays;
};

class MixerAudioBackend;

class Audio {
 public:
  explicit Audio(Runtime& runtime);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Starts the clip once at `volume` (clamped to [0, 1]). A null clip logs an error.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume = 1);
  [[nodiscard]] float MasterVolume() const { return _masterVolume; }
  void SetMasterVolume(float volume);

  // Opens the audio device through SDL_mixer and plays through it from now on. False (the null
  // backend stays) when the device cannot be opened.
  bool UseMixerBackend();
  // The same without waiting for the device (see the top of this file). Nothing happens when the
  // mixer already plays or is being opened.
  void OpenMixerBackendInBackground();
  // True from OpenMixerBackendInBackground until the service plays through the device (or has
  // found it cannot).
  [[nodiscard]] bool MixerOpening() const { return _opening != nullptr; }
  [[nodiscard]] bool UsesMixer() const { return _usesMixer; }
  // Plays recorded by the null backend (empty while another backend plays).
  [[nodiscard]] const std::vector<PlayedSound>& RecordedPlays() const;
  void ClearRecordedPlays();

 private:
  struct Opening;
  bool UseOpenedMixer(std::unique_ptr<MixerAudioBackend> mixer);
  void PollOpening();

  Runtime& _runtime;
  std::unique_ptr<Opening> _opening;
  std::unique_ptr<IAudioBackend> _backend;
  NullAudioBackend* _null = nullptr;
  float _masterVolume = 1;
  bool _usesMixer = false;
};

}  // namespace Engine
