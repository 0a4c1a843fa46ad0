#pragma once
// The project-wide bindings: the bootstrapper's factory, the coroutine runner, the scene loader
// and the game state machine with its state factories.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/di/Installer.h"

namespace CodeBase::CompositionRoot {

class GameInstaller : public Engine::Di::ComponentInstaller {
 public:
  void InstallBindings(Engine::Di::Container& container) override;
  static void Describe(Engine::TypeBuilder<GameInstaller>& t);

 private:
  void BindGameBootstraperFactory(Engine::Di::Container& container);
  void BindCoroutineRunner(Engine::Di::Container& container);
  void BindSceneLoader(Engine::Di::Container& container);
  void BindGameStateMachine(Engine::Di::Container& container);
};

}  // namespace CodeBase::CompositionRoot
