/*
 * Turns two level events into sound and particles. OnStart subscribes to operation and level
 * completion, and each handler plays its own sound through the audio manager and then its own
 * particle list through PlayParticles. The notifier and audio manager come from Construct, which
 * has to run before OnStart for the subscription to happen.
 */
#include "game/operations/views/OperationsFX.h"

#include "engine/authoring/TypeRegistry.h"

void OperationsFX::Construct(std::shared_ptr<LevelNotifier> levelChangesNotifier, AudioManager* audioManager) {
  _levelChangesNotifier = std::move(levelChangesNotifier);
  _audioManager = audioManager;
}

void OperationsFX::OnStart() {
  if (!_levelChangesNotifier) return;
  _levelChangesNotifier->OnOperationCompleted.Add(this, &OperationsFX::OnOperationCompleted);
  _levelChangesNotifier->OnLevelComplete.Add(this, &OperationsFX::OnLevelCompleted);
  // Set only past the null check above, which lets OnDestroy use the notifier without testing it
  // again.
  _subscribed = true;
}

void OperationsFX::OnDestroy() {
  if (!_subscribed) return;
  _levelChangesNotifier->OnOperationCompleted.Remove(this, &OperationsFX::OnOperationCompleted);
  _levelChangesNotifier->OnLevelComplete.Remove(this, &OperationsFX::OnLevelCompleted);
}

void OperationsFX::OnOperationCompleted(Operation& prev) {
  (void)prev;
  // The audio manager is optional: without one the sound is skipped and the particles still play.
  if (AudioManager* audio = _audioManager.Get()) audio->PlayDucking(_completeOperationSound);
  PlayParticles(_effectsOnCompleteStage);
}

void OperationsFX::OnLevelCompleted() {
  if (AudioManager* audio = _audioManager.Get()) audio->PlayDucking(_completeLevelSound);
  PlayParticles(_effectsOnCompleteAllOperation);
}

void OperationsFX::PlayParticles(const std::vector<Engine::Ref<Engine::ParticleEffect>>& particles) {
  // Entries that are unset or whose effect is gone are passed over.
  for (const auto& ref : particles)
    if (Engine::ParticleEffect* effect = ref.Get()) effect->Play();
}

void OperationsFX::Describe(Engine::TypeBuilder<OperationsFX>& t) {
  t.Field("_effectsOnCompleteStage", &OperationsFX::_effectsOnCompleteStage)
      .Field("_effectsOnCompleteAllOperation", &OperationsFX::_effectsOnCompleteAllOperation)
      .Field("_completeOperationSound", &OperationsFX::_completeOperationSound)
      .Field("_completeLevelSound", &OperationsFX::_completeLevelSound);
  t.Inject(&OperationsFX::Construct);
}
