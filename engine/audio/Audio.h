#pragma once
// Audio: one-shot playback of clips with a volume and a pitch, looped effects, one music track,
// and a master volume.
//
// The Audio service of a runtime (runtime.Service<Audio>()) plays through a backend: the null
// backend (the default, used headless and in tests) records every play; the SDL_mixer backend,
// chosen by the executable with UseMixerBackend(), plays for real. One-shots overlap each other.
// Volumes are in [0, 1]: higher or lower values are clamped, non-finite ones rejected (error,
// nothing played or changed). The master volume scales every sound, also ones already playing.
// Clips are shared assets; the mixer backend keeps a decoded copy of each clip it played until
// the clip is gone. AudioSource is the component face of the service for scene-authored sounds.
//
// Pitch: a one-shot may play faster and higher (pitch 2 = an octave up, half as long) or slower
// and lower; it is clamped to [0.25, 4]. Loops: StartLoop plays a clip over and over until
// StopLoop with the id it returned (0 for nothing started). Music: one track at a time on a
// channel of its own, looped or once; its volume (for ducking) is scaled by the master volume
// like everything else. Pause (the game paused, e.g. the window lost its focus) holds the music
// and the loops where they are; Resume goes on from there. The music may also be held on its own
// (PauseMusic, e.g. with sound switched off); it plays only while neither holds it.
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
  float Pitch = 1;  // clamped to [MIN_PITCH, MAX_PITCH]
};

// What the music channel does (as the service sees it).
struct MusicState {
  std::shared_ptr<AudioClip> Clip;  // null: no music
  bool Looping = false;
  float Volume = 1;     // the track's own volume, before the master volume
  bool Paused = false;  // held by PauseMusic or by the game's pause
};

inline constexpr float MIN_PITCH = 0.25f;
inline constexpr float MAX_PITCH = 4.0f;

class IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;
  virtual void Play(const std::shared_ptr<AudioClip>& clip, float volume, std::uint64_t frame, float masterVolume) = 0;
  virtual void SetMasterVolume(float volume) = 0;
  // A one-shot at `pitch` (1: as recorded). Backends without pitch play it as recorded.
  virtual void PlayPitched(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, std::uint64_t frame,
                           float masterVolume) {
    (void)pitch;
    Play(clip, volume, frame, masterVolume);
  }
  // Looped effects: `id` is the service's handle (never 0).
  virtual void StartLoop(std::uint32_t id, const std::shared_ptr<AudioClip>& clip, float volume) {
    (void)id, (void)clip, (void)volume;
  }
  virtual void StopLoop(std::uint32_t id) { (void)id; }
  // The music channel: `volume` is the effective one (track volume × master volume).
  virtual void PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
    (void)clip, (void)loop, (void)volume;
  }
  virtual void StopMusic() {}
  virtual void SetMusicVolume(float volume) { (void)volume; }
  virtual void SetMusicPaused(bool paused) { (void)paused; }
  // Holds (true) or lets go on (false) every looped effect.
  virtual void SetLoopsPaused(bool paused) { (void)paused; }
};

// Plays nothing and records every request.
class NullAudioBackend : public IAudioBackend {
 public:
  void Play(const std::shared_ptr<AudioClip>& clip, float volume, std::uint64_t frame, float masterVolume) override {
    Plays.push_back({clip, volume, masterVolume, frame});
  }
  void PlayPitched(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, std::uint64_t frame,
                   float masterVolume) override {
    Plays.push_back({clip, volume, masterVolume, frame, pitch});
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

  // Starts the clip once at `volume` (clamped to [0, 1]) and `pitch` (clamped to [MIN_PITCH,
  // MAX_PITCH]). A null clip or a non-finite volume or pitch logs an error and plays nothing.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume = 1, float pitch = 1);

  // Plays the clip over and over at `volume` until StopLoop; the id to stop it with, or 0 (error
  // logged) for a null clip or a non-finite volume. Stopping 0 or an id already stopped does
  // nothing.
  std::uint32_t StartLoop(const std::shared_ptr<AudioClip>& clip, float volume = 1);
  void StopLoop(std::uint32_t id);
  // The clips of the loops that play now.
  [[nodiscard]] std::vector<std::shared_ptr<AudioClip>> ActiveLoops() const;

  // Starts `clip` on the music channel (from its start, replacing what played there). Playing the
  // clip that already plays there changes only its volume and looping. A null clip stops the music.
  void PlayMusic(const std::shared_ptr<AudioClip>& clip, float volume = 1, bool loop = true);
  void StopMusic();
  // The music track's own volume, [0, 1] (the master volume scales it again).
  void SetMusicVolume(float volume);
  // Holds the music where it is (PauseMusic) or lets it go on (ResumeMusic), apart from Pause.
  void PauseMusic();
  void ResumeMusic();
  [[nodiscard]] const MusicState& Music() const { return _music; }

  // The game's pause: the music and every loop hold where they are until Resume.
  void Pause();
  void Resume();
  [[nodiscard]] bool Paused() const { return _paused; }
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
  void ApplyMusicPause();

  float _masterVolume = 1;
  bool _usesMixer = false;
  struct Loop {
    std::uint32_t Id = 0;
    std::shared_ptr<AudioClip> Clip;
    float Volume = 1;
  };
  std::vector<Loop> _loops;
  std::uint32_t _nextLoopId = 1;
  MusicState _music;
  bool _musicHeld = false;  // PauseMusic
  bool _paused = false;     // Pause
};

}  // namespace Engine
