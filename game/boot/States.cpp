/*
 * Carries the boot sequence from the first state into loading the game scene. Entering
 * BootstrapState immediately requests LoadLevelState, which hands the scene name to the scene
 * loader and stays current while the load runs.
 */
#include "engine/core/Log.h"
#include "game/boot/BootstrapState.h"
#include "game/boot/InfrastructureAssetPath.h"
#include "game/boot/LoadLevelState.h"
#include "game/boot/ProjectStateMachine.h"

namespace CodeBase::Infrastructure::States {

BootstrapState::BootstrapState(IGameStateMachine& gameStateMachine) : _gameStateMachine(&gameStateMachine) {
  Engine::Log::Info("BootstrapState constructor");
}

void BootstrapState::Enter() {
  Engine::Log::Info("BootstrapState Enter");
  // This switch happens inside BootstrapState's own Enter, so the machine calls Exit on this
  // object before the call returns. The object survives that because the machine keeps owning it
  // after the switch.
  _gameStateMachine->Enter<LoadLevelState, std::string>(InfrastructureAssetPath::StartGameScene);
}

void BootstrapState::Exit() {
  Engine::Log::Info("BootstrapState Exit");
}

LoadLevelState::LoadLevelState(IGameStateMachine& gameStateMachine, std::shared_ptr<ISceneLoader> sceneLoader)
    : _gameStateMachine(&gameStateMachine), _sceneLoader(std::move(sceneLoader)) {}

void LoadLevelState::Enter(std::string sceneName) {
  Engine::Log::Info("LoadLevelState enter. Load scene " + sceneName);
  // The callback holds a raw this, so the state must still exist when the load ends.
  _sceneLoader->Load(sceneName, [this] { OnLoaded(); });
}

void LoadLevelState::Exit() {
  Engine::Log::Info("LoadLevelState exit");
}

void LoadLevelState::OnLoaded() {
  Engine::Log::Info("LoadLevelState OnLoaded");
}

ProjectStateMachine::ProjectStateMachine(const std::shared_ptr<BootstrapState::Factory>& bootstrapStateFactory,
                                         const std::shared_ptr<LoadLevelState::Factory>& loadLevelStateFactory) {
  // The machine is handed out while still under construction. The state constructors only store
  // its address; entering a state has to wait until both are registered.
  RegisterState(bootstrapStateFactory->Create(*this));
  RegisterState(loadLevelStateFactory->Create(*this));
}

void ProjectStateMachine::AddState(std::type_index type, std::shared_ptr<IExitableState> state) {
  if (!_registeredStates.emplace(type, std::move(state)).second)
    Engine::Log::Error("ProjectStateMachine: a state of this type is registered already");
}

IExitableState* ProjectStateMachine::ChangeState(std::type_index type) {
  // The old state is exited before the lookup, so a request for an unregistered type still leaves
  // it and ends with no current state. Requesting the current type exits it and returns the same
  // object to be entered again.
  if (_currentState != nullptr) _currentState->Exit();
  auto it = _registeredStates.find(type);
  _currentState = it == _registeredStates.end() ? nullptr : it->second.get();
  if (_currentState == nullptr) Engine::Log::Error("ProjectStateMachine: no state of the requested type is registered");
  return _currentState;
}

}  // namespace CodeBase::Infrastructure::States
