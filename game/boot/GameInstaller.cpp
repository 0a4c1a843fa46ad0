/*
 * Fills the project container with the chain that takes the game from start-up into its first
 * scene. The bindings depend on each other through their constructors: the state machine asks for
 * the two state factories, LoadLevelState needs the scene loader, and the loader needs the
 * coroutine runner.
 */
#include "game/boot/GameInstaller.h"

#include "engine/authoring/Prefab.h"
#include "engine/authoring/Resources.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/di/Container.h"
#include "game/boot/GameBootstrapper.h"
#include "game/boot/InfrastructureAssetPath.h"
#include "game/boot/ProjectStateMachine.h"
#include "game/boot/SceneLoader.h"

namespace CodeBase::CompositionRoot {

using namespace CodeBase::Infrastructure;
using namespace CodeBase::Infrastructure::States;

void GameInstaller::InstallBindings(Engine::Di::Container& container) {
  BindGameBootstraperFactory(container);
  BindCoroutineRunner(container);
  BindSceneLoader(container);
  BindGameStateMachine(container);
}

void GameInstaller::BindGameBootstraperFactory(Engine::Di::Container& container) {
  // The template is loaded here, while installing, and passed to the factory as an argument.
  std::shared_ptr<Engine::Prefab> prefab =
      Engine::Resources::Load<Engine::Prefab>(InfrastructureAssetPath::GameBootstraper);
  container.Bind<GameBootstrapper::Factory>().AsSingle().WithArguments(prefab);
}

void GameInstaller::BindCoroutineRunner(Engine::Di::Container& container) {
  container.Bind<ICoroutineRunner>().To<BootstrapperCoroutineRunner>().AsSingle();
}

void GameInstaller::BindSceneLoader(Engine::Di::Container& container) {
  container.Bind<SceneLoader>().As<ISceneLoader>().AsSingle();
}

void GameInstaller::BindGameStateMachine(Engine::Di::Container& container) {
  // Only factories are bound for the states, because each state takes a reference to the machine
  // that creates it.
  container.Bind<BootstrapState::Factory>().AsSingle();
  container.Bind<LoadLevelState::Factory>().AsSingle();
  container.Bind<IGameStateMachine>().To<ProjectStateMachine>().AsSingle();
}

}  // namespace CodeBase::CompositionRoot
