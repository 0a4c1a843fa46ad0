#pragma once
// The defibrillator: its shock sequence is the end of the rubbing operation. Play() gives the
// sequence as a task to await: the charge whine at once; after 500 ms the flash (_blastEffect),
// the thump and the shake tween; then ten light haptic pulses 50 ms apart. It ends after the
// tenth wait, about a second after the call.
//
// The sequence holds the defibrillator by handle: if the instrument is destroyed part-way (a
// scene reload), the sequence logs it and ends early instead of touching it.

#include "engine/audio/AudioClip.h"
#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Callback.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Tasks.h"
#include "game/operations/Instrument.h"
#include "game/toolkit/tweens/AbstractTween.h"

#include <memory>

namespace Engine {
class ParticleEffect;
}

class Defibrillator : public Instrument {
 public:
  static constexpr double CHARGE_TIME = 0.5;
  static constexpr int PULSE_COUNT = 10;
  static constexpr double PULSE_INTERVAL = 0.05;

  // Raised once per sequence, at the flash.
  Engine::Callback<> onShock;  // NOLINT(readability-identifier-naming): the game's event names

  // The shock sequence, to be awaited (nothing runs until it is awaited or started).
  [[nodiscard]] Engine::Task<void> Play();
  // True from the flash on (the shock fired).
  [[nodiscard]] bool HasFired() const { return _fired; }

  static void Describe(Engine::TypeBuilder<Defibrillator>& t);

 private:
  static Engine::Task<void> Shake(Engine::Ref<Defibrillator> self);
  void Blast();
  void Sound(const std::shared_ptr<Engine::AudioClip>& clip) const;

  Engine::Ref<Engine::ParticleEffect> _blastEffect;
  Engine::Ref<DarirUreDuvideder::Tweens::AbstractTween> _shake;
  std::shared_ptr<Engine::AudioClip> _chargeSound;
  std::shared_ptr<Engine::AudioClip> _thumpSound;
  float _soundVolume = 0.8f;
  bool _fired = false;
};
