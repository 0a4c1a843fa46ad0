/*
 * Plays the scene's effects and music, and dips the music while tool sounds or stings last.
 * One-shots go through the scene's source, while loops and music go straight to the Audio service.
 * PlayDucking and StartToolLoop only record that a dip is wanted, in _duckUntil and _toolLoops;
 * OnUpdate reads both through Ducking and moves _musicLevel towards its target. All of this timing
 * is unscaled, so the time scale does not stretch a dip.
 */
#include "game/device/AudioManager.h"

#include "engine/audio/Audio.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/save/GameSaver.h"

#include <algorithm>
#include <cmath>

namespace {

// The dip is quick so a tool's attack is heard clearly; the way back is slow so it does not pump.
constexpr float DUCK_ATTACK = 0.06f;

}  // namespace

void AudioClipVolumePair::Describe(Engine::TypeBuilder<AudioClipVolumePair>& t) {
  t.Field("Clip", &AudioClipVolumePair::Clip).Field("Volume", &AudioClipVolumePair::Volume);
}

void AudioManager::Describe(Engine::TypeBuilder<AudioManager>& t) {
  t.Field("_source", &AudioManager::_source)
      .Field("_tapSound", &AudioManager::_tapSound)
      .Field("_bubbleSound", &AudioManager::_bubbleSound)
      .Field("_music", &AudioManager::_music)
      .Field("_duckedVolume", &AudioManager::_duckedVolume)
      .Field("_duckRelease", &AudioManager::_duckRelease)
      .Field("_popSemitones", &AudioManager::_popSemitones);
}

void AudioManager::OnStart() {
  // The value has just come from the save, so it is applied without being written back.
  SetVolume(GameSaver::Of(GetRuntime()).Save().Settings.SoundsOn, false);
}

void AudioManager::OnDestroy() {
  Engine::Audio& audio = GetRuntime().Service<Engine::Audio>();
  for (std::uint32_t id : _toolLoops) audio.StopLoop(id);
  _toolLoops.clear();
  // The music channel is shared: if another clip has taken it over, that clip is left playing.
  if (_musicStarted && audio.Music().Clip == _music.Clip) audio.StopMusic();
}

void AudioManager::SetVolume(bool on, bool needSave) {
  Engine::Audio& audio = GetRuntime().Service<Engine::Audio>();
  audio.SetMasterVolume(on ? 1.0f : 0.0f);
  if (on) {
    // The music starts the first time sound is on, which may be long after the first frame if the
    // save had it off. Later calls only pause and resume, so it keeps its place.
    if (!_musicStarted && _music.Clip) {
      audio.PlayMusic(_music.Clip, _music.Volume * _musicLevel, true);
      _musicStarted = true;
    }
    audio.ResumeMusic();
  } else {
    audio.PauseMusic();
  }
  if (!needSave) return;
  GameSaver::Of(GetRuntime()).Save().Settings.SoundsOn = on;
  GameSaver::Of(GetRuntime()).SaveChanged();
}

void AudioManager::PlayOneShot(const std::shared_ptr<Engine::AudioClip>& clip, float volume, float pitch) {
  if (!GameSaver::Of(GetRuntime()).Save().Settings.SoundsOn || !clip) return;
  Engine::AudioSource* source = _source.Get();
  if (source == nullptr) {
    Engine::Log::Error("AudioManager on '{}' has no audio source; '{}' is not played", Owner().Name(),
                       clip->AssetName());
    return;
  }
  source->PlayOneShot(clip, volume, pitch);
}

void AudioManager::PlayDucking(const AudioClipVolumePair& sound, float pitch) {
  if (!GameSaver::Of(GetRuntime()).Save().Settings.SoundsOn || !sound.Clip) return;
  PlayOneShot(sound.Clip, sound.Volume, pitch);
  const float p = std::isfinite(pitch) ? std::clamp(pitch, Engine::MIN_PITCH, Engine::MAX_PITCH) : 1.0f;
  // A faster pitch shortens the clip: 1 second at pitch 2 dips the music for 0.5 seconds. Taking
  // the maximum keeps a short sound from ending the dip of a longer one.
  _duckUntil = std::max(_duckUntil, Engine::Time::UnscaledTime() + static_cast<float>(sound.Clip->LengthSeconds()) / p);
}

std::uint32_t AudioManager::StartToolLoop(const AudioClipVolumePair& sound) {
  if (!GameSaver::Of(GetRuntime()).Save().Settings.SoundsOn || !sound.Clip) return 0;
  Engine::AudioSource* source = _source.Get();
  // The loop bypasses the source, so the source's volume is multiplied in here: a sound at 0.5 on
  // a source at 0.8 loops at 0.4.
  const float own = source != nullptr ? source->Volume : 1.0f;
  const std::uint32_t id = GetRuntime().Service<Engine::Audio>().StartLoop(sound.Clip, sound.Volume * own);
  if (id != 0) _toolLoops.push_back(id);
  return id;
}

void AudioManager::StopToolLoop(std::uint32_t id) {
  auto found = std::find(_toolLoops.begin(), _toolLoops.end(), id);
  // An id that is not listed is ignored, so passing the 0 of a loop that never started, or
  // stopping the same loop twice, does nothing.
  if (found == _toolLoops.end()) return;
  _toolLoops.erase(found);
  GetRuntime().Service<Engine::Audio>().StopLoop(id);
}

bool AudioManager::Ducking() const {
  return !_toolLoops.empty() || Engine::Time::UnscaledTime() < _duckUntil;
}

void AudioManager::OnUpdate() {
  const float target = Ducking() ? std::clamp(_duckedVolume, 0.0f, 1.0f) : 1.0f;
  if (_musicLevel == target) return;
  const float dt = Engine::Time::UnscaledDeltaTime();
  // The span is the time for a full move between 0 and 1, not for the actual distance. With the
  // default fields, dipping from 1 to 0.4 takes 0.036 seconds and coming back 0.24. The floor of
  // 0.001 prevents a division by zero.
  const float span = target < _musicLevel ? DUCK_ATTACK : std::max(_duckRelease, 0.001f);
  const float step = dt / span;
  // Clamping to the target makes the level land on it exactly, which the equality test above
  // relies on to stop the updates.
  _musicLevel = target < _musicLevel ? std::max(target, _musicLevel - step) : std::min(target, _musicLevel + step);
  ApplyMusicLevel();
}

void AudioManager::ApplyMusicLevel() {
  if (!_musicStarted) return;
  Engine::Audio& audio = GetRuntime().Service<Engine::Audio>();
  if (audio.Music().Clip == _music.Clip) audio.SetMusicVolume(_music.Volume * _musicLevel);
}

void AudioManager::Tap() {
  PlayOneShot(_tapSound.Clip, _tapSound.Volume);
}

void AudioManager::Bubble() {
  PlayOneShot(_bubbleSound.Clip, _bubbleSound.Volume);
}

float AudioManager::MergePopPitch(int tier) const {
  // With _popSemitones at 2, tier 4 is two steps or 4 semitones up, a pitch of 2^(4/12), about
  // 1.26 before clamping.
  const int steps = std::max(tier - 2, 0);
  return std::clamp(std::exp2(static_cast<float>(steps) * _popSemitones / 12.0f), Engine::MIN_PITCH, Engine::MAX_PITCH);
}

void AudioManager::MergePop(int tier) {
  PlayOneShot(_bubbleSound.Clip, _bubbleSound.Volume, MergePopPitch(tier));
}
