#include "game/flow/ServicesInstaller.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "game/flow/CameraOperationSwitcher.h"
#include "game/flow/CameraPositionActivator.h"
#include "game/flow/LevelShifter.h"
#include "game/flow/NewItemUnlock.h"
#include "game/inventory/MergeNotifier.h"
#include "game/level/LevelNotifier.h"
#include "game/targets/OperationTargetHandler.h"
#include "game/targets/TargetButton.h"

namespace {

// Hands a scene component to the container without ownership: the scene owns it, and the scene's
// container ends with the scene.
template <class T>
void BindSceneComponent(Engine::Di::Container& container, const Engine::Ref<T>& component, const char* what) {
  // An unset field leaves T without a binding from here; the message names the field's role.
  if (component.Get() == nullptr) {
    Engine::Log::Error("GameSceneBindings: no {} is set", what);
    return;
  }
  // The aliasing constructor with an empty owner gives a pointer without a control block:
  // releasing it never deletes the component, and holding it does not keep the component alive.
  container.Bind<T>().FromMethod(
      [ref = component](Engine::Di::Container&) { return std::shared_ptr<T>(std::shared_ptr<void>(), ref.Get()); });
}

}  // namespace

void ServicesInstaller::InstallBindings(Engine::Di::Container& container) {
  if (!_levels) Engine::Log::Error("ServicesInstaller: no level list is set");
  container.Bind<Levels::Factory>().AsSingle();
  container.Bind<LevelShifter>().AsSingle().WithArguments(_levels);
  // The level list's reward formula is read by the level reward.
  if (_levels) container.Bind<Levels>().FromInstance(_levels);
  // Eager: it follows every level through the hub, and nothing asks for it by name.
  container.Bind<OperationTargetHandler>().AsSingle().NonLazy();
  container.Bind<TargetButton::Factory>().AsSingle();
  container.Bind<MergeNotifier>().AsSingle();
  container.Bind<LevelNotifier>().AsSingle();
  container.Bind<CameraPositionActivator>().AsSingle();
  container.Bind<CameraOperationSwitcher>().AsSingle().NonLazy();
  // Without a sequence every level ends with the win window.
  container.Bind<NewItemUnlock>().AsSingle().WithArguments(_sequence);
}

void ServicesInstaller::Describe(Engine::TypeBuilder<ServicesInstaller>& t) {
  t.Field("_levels", &ServicesInstaller::_levels).Field("_sequence", &ServicesInstaller::_sequence);
}

void GameSceneBindings::InstallBindings(Engine::Di::Container& container) {
  BindSceneComponent(container, _flowManager, "flow manager");
  BindSceneComponent(container, _levelTransitionSequence, "level transition sequence");
}

void GameSceneBindings::Describe(Engine::TypeBuilder<GameSceneBindings>& t) {
  t.Field("_flowManager", &GameSceneBindings::_flowManager)
      .Field("_levelTransitionSequence", &GameSceneBindings::_levelTransitionSequence);
}
