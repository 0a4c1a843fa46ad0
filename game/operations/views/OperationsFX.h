/*
 * Keeps a separate sound and particle list for each of the two events, so operation and level
 * feedback are set up independently. Both handlers share the static PlayParticles, which works
 * only on the list it is given. The object shares ownership of the notifier but refers to the
 * audio manager through a Ref, looked up at each use.
 */
#pragma once
// Feedback when operations complete: the chime and a burst of particles after every operation,
// more particles when the whole level is done.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleEffect.h"
#include "game/device/AudioManager.h"
#include "game/level/LevelNotifier.h"

#include <memory>
#include <vector>

class OperationsFX : public Engine::Component {
 public:
  void Construct(std::shared_ptr<LevelNotifier> levelChangesNotifier, AudioManager* audioManager);
  static void Describe(Engine::TypeBuilder<OperationsFX>& t);

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  void OnOperationCompleted(Operation& prev);
  void OnLevelCompleted();
  static void PlayParticles(const std::vector<Engine::Ref<Engine::ParticleEffect>>& particles);

  std::vector<Engine::Ref<Engine::ParticleEffect>> _effectsOnCompleteStage;
  std::vector<Engine::Ref<Engine::ParticleEffect>> _effectsOnCompleteAllOperation;
  AudioClipVolumePair _completeOperationSound;
  AudioClipVolumePair _completeLevelSound;
  std::shared_ptr<LevelNotifier> _levelChangesNotifier;
  Engine::Ref<AudioManager> _audioManager;
  // Stays false when OnStart found no notifier, and OnDestroy then has nothing to undo.
  bool _subscribed = false;
};
