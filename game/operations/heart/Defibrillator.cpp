/*
 * Splits the shock between a plain entry function, which sounds the charge, and a static coroutine
 * that waits, triggers the blast through a handle and then paces the haptic pulses.
 */
#include "game/operations/heart/Defibrillator.h"

#include "engine/authoring/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleEffect.h"
#include "engine/sdk/Haptics.h"
#include "game/device/HapticsManager.h"

// Not a coroutine itself, so the charge sounds at the call, even before the returned task is
// awaited.
Engine::Task<void> Defibrillator::Play() {
  Sound(_chargeSound);
  return Shake(Engine::Ref<Defibrillator>(this));
}

// Static and given a handle, so the suspended coroutine keeps no raw this and can test for
// destruction after the wait.
Engine::Task<void> Defibrillator::Shake(Engine::Ref<Defibrillator> self) {
  co_await Engine::Wait::Seconds(CHARGE_TIME);
  if (!self) {
    Engine::Log::Error("Defibrillator: destroyed before its shock");
    co_return;
  }
  self->Blast();
  // The pulses go on should the defibrillator go meanwhile; its runtime outlives this task.
  Engine::Runtime& runtime = self->GetRuntime();
  for (int i = 0; i < PULSE_COUNT; ++i) {
    HapticsManager::Activate(runtime, Engine::Sdk::HapticPattern::LightImpact);
    co_await Engine::Wait::Seconds(PULSE_INTERVAL);
  }
}

void Defibrillator::Blast() {
  // Set before onShock is raised, so its listeners already see HasFired() as true.
  _fired = true;
  if (Engine::ParticleEffect* flash = _blastEffect.Get()) {
    flash->Play();
  } else {
    // Only the flash is lost: the thump, the shake and onShock still follow.
    Engine::Log::Error("Defibrillator '{}' has no flash effect", Name());
  }
  Sound(_thumpSound);
  if (auto* shake = _shake.Get()) shake->Execute(true);
  onShock.Raise();
}

void Defibrillator::Sound(const std::shared_ptr<Engine::AudioClip>& clip) const {
  PlaySound({clip, _soundVolume});
}

void Defibrillator::Describe(Engine::TypeBuilder<Defibrillator>& t) {
  t.Field("_blastEffect", &Defibrillator::_blastEffect)
      .Field("_shake", &Defibrillator::_shake)
      .Field("_chargeSound", &Defibrillator::_chargeSound)
      .Field("_thumpSound", &Defibrillator::_thumpSound)
      .Field("_soundVolume", &Defibrillator::_soundVolume);
}
