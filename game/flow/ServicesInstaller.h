#pragma once
// The game scene's shared services, all single instances of the scene's container: the level
// factory and shifter, the target handler, the level event hub, the camera positions and the
// item-unlock service.
// ServicesInstaller is a data asset listed by the scene context; GameSceneBindings is a component
// of the game scene that hands the scene's own flow components to the container.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Ref.h"
#include "engine/di/Installer.h"
#include "game/flow/FlowManager.h"
#include "game/flow/LevelTransitionSequence.h"
#include "game/flow/Levels.h"
#include "game/flow/UnlockSequence.h"

#include <memory>

class ServicesInstaller : public Engine::Di::AssetInstaller {
 public:
  void InstallBindings(Engine::Di::Container& container) override;
  static void Describe(Engine::TypeBuilder<ServicesInstaller>& t);

 private:
  std::shared_ptr<Levels> _levels;
  std::shared_ptr<UnlockSequence> _sequence;
};

class GameSceneBindings : public Engine::Di::ComponentInstaller {
 public:
  void InstallBindings(Engine::Di::Container& container) override;
  static void Describe(Engine::TypeBuilder<GameSceneBindings>& t);

 private:
  Engine::Ref<FlowManager> _flowManager;
  Engine::Ref<LevelTransitionSequence> _levelTransitionSequence;
};
