/*
 * Plays a sound on activation and then a timed series of ticks. Each activation restarts the clock
 * and the count, and OnUpdate works out the due ticks from the time since then.
 */
#include "game/ui/ShowSounds.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/di/Container.h"

void ShowSounds::Construct(Engine::Di::Container& container) {
  // May leave _audio null, which the play calls check for.
  _audio = container.TryResolve<AudioManager>("ShowSounds").get();
}

void ShowSounds::Describe(Engine::TypeBuilder<ShowSounds>& t) {
  t.Field("_sound", &ShowSounds::_sound)
      .Field("_tickSound", &ShowSounds::_tickSound)
      .Field("_ticks", &ShowSounds::_ticks)
      .Field("_tickDelay", &ShowSounds::_tickDelay)
      .Field("_tickInterval", &ShowSounds::_tickInterval);
  t.Inject(&ShowSounds::Construct);
}

void ShowSounds::OnActivate() {
  _shownAt = Engine::Time::UnscaledTime();
  _ticksPlayed = 0;
  _ticking = _ticks > 0;
  if (AudioManager* audio = _audio.Get()) audio->PlayDucking(_sound);
}

void ShowSounds::OnDeactivate() {
  _ticking = false;
}

void ShowSounds::OnUpdate() {
  if (!_ticking) return;
  const float since = Engine::Time::UnscaledTime() - _shownAt;
  // Every tick that is due by now (a long frame may owe more than one; they play together).
  while (_ticksPlayed < _ticks && since >= _tickDelay + static_cast<float>(_ticksPlayed) * _tickInterval) {
    // Counted even without a player, so the series still ends. With delay 0.4 and interval 0.08, a
    // first update at 0.5 s plays two ticks, due at 0.4 and 0.48.
    ++_ticksPlayed;
    if (AudioManager* audio = _audio.Get()) audio->PlayDucking(_tickSound);
  }
  if (_ticksPlayed >= _ticks) _ticking = false;
}
