/*
 * Keeps the wanted state of loops, music, volumes and pauses in the service itself and forwards
 * changes to whichever backend plays. Thanks to that copy, UseOpenedMixer can bring a newly opened
 * device up to the loops and music started before it. A background open goes from
 * OpenMixerBackendInBackground through a worker to PollOpening, a frame handler that stays
 * registered until the result is there. The worker touches nothing but its Opening; the rest of
 * the service takes no locks and expects its calls on one thread.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

namespace Engine {

// A device being opened off the frame loop, and the frame handler that takes it when ready.
struct Audio::Opening {
  std::thread Worker;
  // The worker sets this last; until it reads true, Result belongs to the worker.
  std::atomic<bool> Done{false};
  std::unique_ptr<MixerAudioBackend> Result;
  PhaseHandlerId Handler;
  // Counts polls only in a build without threads, where it delays the open.
  int Polls = 0;
};

Audio::Audio(Runtime& runtime) : _runtime(runtime) {
  auto backend = std::make_unique<NullAudioBackend>();
  _null = backend.get();
  _backend = std::move(backend);
}

// The handler captures this, so it is removed first. The join is also required by std::thread,
// which ends the program if destroyed while joinable.
Audio::~Audio() {
  if (!_opening) return;
  _runtime.RemovePhaseHandler(_opening->Handler);
  // The device may be half open: the worker finishes, then what it opened is closed here.
  if (_opening->Worker.joinable()) _opening->Worker.join();
}

void Audio::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume, float pitch) {
  if (!clip) {
    Log::Error("Audio::PlayOneShot: no clip");
    return;
  }
  if (!std::isfinite(volume) || !std::isfinite(pitch)) {
    Log::Error("Audio::PlayOneShot('{}'): volume {} or pitch {} is not a number", clip->AssetName(), volume, pitch);
    return;
  }
  // Out-of-range values are pulled in: volume 1.5 and pitch 8 play as 1 and 4. The master volume
  // goes along separately, not multiplied in, so that the null backend can record it.
  _backend->PlayPitched(clip, std::clamp(volume, 0.0f, 1.0f), std::clamp(pitch, MIN_PITCH, MAX_PITCH),
                        _runtime.GetClock().FrameCount, _masterVolume);
}

std::uint32_t Audio::StartLoop(const std::shared_ptr<AudioClip>& clip, float volume) {
  if (!clip) {
    Log::Error("Audio::StartLoop: no clip");
    return 0;
  }
  if (!std::isfinite(volume)) {
    Log::Error("Audio::StartLoop('{}'): volume {} is not a number", clip->AssetName(), volume);
    return 0;
  }
  const std::uint32_t id = _nextLoopId++;
  // After id 4294967295 the counter wraps to 0, which callers read as "nothing started", so it
  // moves on to 1.
  if (_nextLoopId == 0) _nextLoopId = 1;
  // The service keeps its own entry whatever the backend does with the loop: ActiveLoops and a
  // later switch to the device read this list.
  _loops.push_back({id, clip, std::clamp(volume, 0.0f, 1.0f)});
  _backend->StartLoop(id, clip, _loops.back().Volume);
  return id;
}

void Audio::StopLoop(std::uint32_t id) {
  auto it = std::find_if(_loops.begin(), _loops.end(), [id](const Loop& l) { return l.Id == id; });
  if (id == 0 || it == _loops.end()) return;
  _loops.erase(it);
  _backend->StopLoop(id);
}

std::vector<std::shared_ptr<AudioClip>> Audio::ActiveLoops() const {
  std::vector<std::shared_ptr<AudioClip>> clips;
  clips.reserve(_loops.size());
  for (const Loop& l : _loops) clips.push_back(l.Clip);
  return clips;
}

void Audio::PlayMusic(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
  if (!clip) {
    StopMusic();
    return;
  }
  if (!std::isfinite(volume)) {
    Log::Error("Audio::PlayMusic('{}'): volume {} is not a number", clip->AssetName(), volume);
    return;
  }
  const bool same = _music.Clip == clip && _music.Looping == loop;
  _music.Looping = loop;
  if (same) {
    SetMusicVolume(volume);
    return;
  }
  _music.Clip = clip;
  _music.Volume = std::clamp(volume, 0.0f, 1.0f);
  // The backend gets the product: a track at 0.5 under a master volume of 0.5 plays at 0.25.
  _backend->PlayMusic(clip, loop, _music.Volume * _masterVolume);
  // A backend starts a new track playing, so a hold already in force has to be applied again after
  // the start.
  ApplyMusicPause();
}

void Audio::StopMusic() {
  if (!_music.Clip) return;
  // The null clip alone marks "no music"; the volume and the pause state stay as they were.
  _music.Clip = nullptr;
  _backend->StopMusic();
}

void Audio::SetMusicVolume(float volume) {
  if (!std::isfinite(volume)) {
    Log::Error("Audio::SetMusicVolume: {} is not a number", volume);
    return;
  }
  _music.Volume = std::clamp(volume, 0.0f, 1.0f);
  _backend->SetMusicVolume(_music.Volume * _masterVolume);
}

void Audio::PauseMusic() {
  _musicHeld = true;
  ApplyMusicPause();
}

void Audio::ResumeMusic() {
  _musicHeld = false;
  ApplyMusicPause();
}

// A flag, not a count: two calls of Pause are undone by one Resume.
void Audio::Pause() {
  if (_paused) return;
  _paused = true;
  ApplyMusicPause();
  _backend->SetLoopsPaused(true);
}

void Audio::Resume() {
  if (!_paused) return;
  _paused = false;
  ApplyMusicPause();
  _backend->SetLoopsPaused(false);
}

// Merges the two holds. After PauseMusic, Pause and Resume, _musicHeld is still true, so true ||
// false keeps the music held until ResumeMusic.
void Audio::ApplyMusicPause() {
  const bool paused = _musicHeld || _paused;
  // The state is kept with no music too, so a track started while paused starts held.
  _music.Paused = paused;
  if (_music.Clip) _backend->SetMusicPaused(paused);
}

void Audio::SetMasterVolume(float volume) {
  if (!std::isfinite(volume)) {
    Log::Error("Audio::SetMasterVolume: {} is not a number", volume);
    return;
  }
  _masterVolume = std::clamp(volume, 0.0f, 1.0f);
  _backend->SetMasterVolume(_masterVolume);
  // SDL_mixer's master volume scales the effect channels but not the music, so the music is sent
  // its newly scaled volume as well.
  _backend->SetMusicVolume(_music.Volume * _masterVolume);
}

// Blocks the caller while the device opens, unlike OpenMixerBackendInBackground.
bool Audio::UseMixerBackend() {
  if (_usesMixer) return true;
  return UseOpenedMixer(MixerAudioBackend::Open());
}

void Audio::OpenMixerBackendInBackground() {
  if (_usesMixer || _opening) return;
  _opening = std::make_unique<Opening>();
  // The worker gets this plain pointer rather than this; the Opening stays at its address until
  // PollOpening or the destructor has joined the thread.
  Opening* opening = _opening.get();
  if (BUILD_HAS_THREADS) {
    opening->Worker = std::thread([opening] {
      opening->Result = MixerAudioBackend::Open();
      MixerAudioBackend::ReleaseThreadState();
      // The release store pairs with the acquire load in PollOpening, which makes Result visible
      // to the main thread.
      opening->Done.store(true, std::memory_order_release);
    });
  }
  // Before anything else of a frame, so that the frame's sounds already reach the device.
  opening->Handler = _runtime.AddPhaseHandler(
      FramePhase::Input, [this] { PollOpening(); }, -2000);
}

void Audio::PollOpening() {
  if (!_opening) return;
  if (!BUILD_HAS_THREADS) {
    // No worker: open here once the first frame has been shown (the second poll).
    if (++_opening->Polls < 2) return;
    _opening->Result = MixerAudioBackend::Open();
  } else if (!_opening->Done.load(std::memory_order_acquire)) {
    return;
  } else {
    // The worker has nothing left to do after Done, so this hardly waits, but the thread must be
    // joined before _opening is reset.
    _opening->Worker.join();
  }
  // Taken out first, because the reset destroys the Opening. The handler goes whether or not the
  // open worked; with a null result the null backend simply stays.
  std::unique_ptr<MixerAudioBackend> mixer = std::move(_opening->Result);
  _runtime.RemovePhaseHandler(_opening->Handler);
  _opening.reset();
  (void)UseOpenedMixer(std::move(mixer));
}

// Brings the mixer to the service's state before it becomes the backend. Loops and music begin
// from their start, as no positions are kept, and one-shots already recorded are not played again.
bool Audio::UseOpenedMixer(std::unique_ptr<MixerAudioBackend> mixer) {
  if (!mixer) return false;
  mixer->SetMasterVolume(_masterVolume);
  // What plays on from the null backend's time carries over to the device.
  for (const Loop& l : _loops) mixer->StartLoop(l.Id, l.Clip, l.Volume);
  if (_music.Clip) {
    mixer->PlayMusic(_music.Clip, _music.Looping, _music.Volume * _masterVolume);
    mixer->SetMusicPaused(_music.Paused);
  }
  // Has to follow the StartLoop calls: the mixer pauses only loops that already have a channel.
  mixer->SetLoopsPaused(_paused);
  // Destroys the null backend with its recorded plays, so _null must be cleared with it.
  _backend = std::move(mixer);
  _null = nullptr;
  _usesMixer = true;
  return true;
}

// NONE is static so that a reference can be returned with no null backend. A reference to the
// recorded plays ends when the device takes over.
const std::vector<PlayedSound>& Audio::RecordedPlays() const {
  static const std::vector<PlayedSound> NONE;
  return _null ? _null->Plays : NONE;
}

void Audio::ClearRecordedPlays() {
  if (_null) _null->Plays.clear();
}

}  // namespace Engine
