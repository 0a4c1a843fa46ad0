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
  std::atomic<bool> Done{false};
  std::unique_ptr<MixerAudioBackend> Result;
  PhaseHandlerId Handler;
  int Polls = 0;
};

Audio::Audio(Runtime& runtime) : _runtime(runtime) {
  auto backend = std::make_unique<NullAudioBackend>();
  _null = backend.get();
  _backend = std::move(backend);
}

Audio::~Audio() {
  if (!_opening) return;
  _runtime.RemovePhaseHandler(_opening->Handler);
  // The device may be half open: the worker finishes, then what it opened is closed here.
  if (_opening->Worker.joinable()) _opening->Worker.join();
}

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
  return UseOpenedMixer(MixerAudioBackend::Open());
}

void Audio::OpenMixerBackendInBackground() {
  if (_usesMixer || _opening) return;
  _opening = std::make_unique<Opening>();
  Opening* opening = _opening.get();
  if (BUILD_HAS_THREADS) {
    opening->Worker = std::thread([opening] {
      opening->Result = MixerAudioBackend::Open();
      MixerAudioBackend::ReleaseThreadState();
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
    _opening->Worker.join();
  }
  std::unique_ptr<MixerAudioBackend> mixer = std::move(_opening->Result);
  _runtime.RemovePhaseHandler(_opening->Handler);
  _opening.reset();
  (void)UseOpenedMixer(std::move(mixer));
}

bool Audio::UseOpenedMixer(std::unique_ptr<MixerAudioBackend> mixer) {
  if (!mixer) return false;
  mixer->SetMasterVolume(_masterVolume);
  _backend = std::move(mixer);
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
