// Authored types of the boot sequence.
#include "engine/authoring/TypeRegistry.h"
#include "game/boot/GameBootstrapper.h"
#include "game/boot/GameInstaller.h"
#include "game/boot/Loading.h"
#include "game/boot/SceneButtons.h"
#include "game/boot/SceneField.h"
#include "game/boot/StartButton.h"

namespace CodeBase::Infrastructure {
void GameBootstrapper::Describe(Engine::TypeBuilder<GameBootstrapper>& t) {
  // The state machine arrives through Construct; while it is still null, OnStart logs an error and
  // enters no state.
  t.Inject(&GameBootstrapper::Construct);
}
void GameRunner::Describe(Engine::TypeBuilder<GameRunner>& t) {
  // OnCreate already uses the factory passed here, so injection has to come before it.
  t.Inject(&GameRunner::Construct);
}
}  // namespace CodeBase::Infrastructure

namespace CodeBase::CompositionRoot {
void GameInstaller::Describe(Engine::TypeBuilder<GameInstaller>&) {}
}  // namespace CodeBase::CompositionRoot

// The registered names carry no C++ namespace, so moving a class to another one leaves its name as
// it is, while editing the string changes the name the registry knows it by.
void RegisterBootTypes(Engine::TypeRegistry& registry) {
  registry.Register<CodeBase::Infrastructure::GameBootstrapper>("GameBootstrapper");
  registry.Register<CodeBase::Infrastructure::GameRunner>("GameRunner");
  // C++ cannot list a class's bases at run time, so the base is stated by hand.
  registry.Register<CodeBase::CompositionRoot::GameInstaller>("GameInstaller").Base<Engine::Di::ComponentInstaller>();
  registry.Register<Loading>("Loading");
  registry.Register<LoadNextSceneOnStart>("LoadNextSceneOnStart");
  registry.Register<Brivan::SceneFieldProperty::SceneField>("SceneField");
  registry.Register<StartButton>("StartButton");
  registry.Register<LoadSceneButton>("LoadSceneButton");
  registry.Register<ReloadSceneButton>("ReloadSceneButton");
  registry.Register<LoadLevelOnAwake>("LoadLevelOnAwake");
  registry.Register<LevelsContainer>("LevelsContainer");
  registry.Register<LevelsContainerInstaller>("LevelsContainerInstaller").Base<Engine::Di::AssetInstaller>();
}

void StartButton::Describe(Engine::TypeBuilder<StartButton>& t) {
  // StartButton states its base here rather than at its registration.
  t.Base<DarirUreDuvideder::UserInterfaceManager::AbstractButton>();
  t.Inject(&StartButton::Construct);
}
