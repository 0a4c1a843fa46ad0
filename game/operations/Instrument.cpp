/*
 * Sends an instrument's sounds to a sound player that may be absent, so the reference is checked
 * before each use. One-shot sounds pass straight through, the voice is held back by a stored end
 * time, and the loop is tracked by an id for which 0 means not running.
 */
#include "game/operations/Instrument.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/di/Container.h"

#include <algorithm>

void Instrument::Construct(Engine::Di::Container& container) {
  _audio = container.TryResolve<AudioManager>(Name()).get();
}

void Instrument::Describe(Engine::TypeBuilder<Instrument>& t) {
  t.Field("_voice", &Instrument::_voice).Field("_loop", &Instrument::_loop);
  t.Inject(&Instrument::Construct);
}

void Instrument::PlaySound(const AudioClipVolumePair& sound, float pitch) const {
  if (AudioManager* audio = _audio.Get()) audio->PlayDucking(sound, pitch);
}

void Instrument::Voice(float pitch) {
  AudioManager* audio = _audio.Get();
  if (audio == nullptr || !_voice.Clip) return;
  const float now = Engine::Time::UnscaledTime();
  if (now < _voiceUntil) return;
  // Clamped before the division, so the end time matches the pitch played. A 0.5 s clip at pitch 1
  // holds off further asks for about 0.483 s.
  pitch = std::clamp(pitch, Engine::MIN_PITCH, Engine::MAX_PITCH);
  // A pitched clip plays faster, so it ends sooner; a frame's worth of slack keeps the run seamless.
  _voiceUntil = now + std::max(static_cast<float>(_voice.Clip->LengthSeconds()) / pitch - 1.0f / 60, 0.02f);
  audio->PlayDucking(_voice, pitch);
}

void Instrument::StartLoop() {
  if (_loopId != 0) return;
  if (AudioManager* audio = _audio.Get()) _loopId = audio->StartToolLoop(_loop);
}

void Instrument::StopLoop() {
  if (_loopId == 0) return;
  if (AudioManager* audio = _audio.Get()) audio->StopToolLoop(_loopId);
  // Cleared even when the player is gone; a stale id would make StartLoop return early.
  _loopId = 0;
}

void Instrument::OnDeactivate() {
  StopLoop();
}

void Instrument::OnDestroy() {
  StopLoop();
}
