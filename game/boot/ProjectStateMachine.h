/*
 * Owns one object per state type and tracks which one is current; the inherited Enter templates
 * call ChangeState to switch and then enter the state it returns.
 */
#pragma once
// The game state machine: none -> BootstrapState -> LoadLevelState("GameHub"), which stays.

#include "engine/di/Arguments.h"
#include "game/boot/BootstrapState.h"
#include "game/boot/LoadLevelState.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace CodeBase::Infrastructure::States {

class ProjectStateMachine : public IGameStateMachine {
 public:
  using Inject = Engine::Di::Ctor<std::shared_ptr<BootstrapState::Factory>, std::shared_ptr<LoadLevelState::Factory>>;
  ProjectStateMachine(const std::shared_ptr<BootstrapState::Factory>& bootstrapStateFactory,
                      const std::shared_ptr<LoadLevelState::Factory>& loadLevelStateFactory);

  [[nodiscard]] IExitableState* CurrentState() const { return _currentState; }

 protected:
  // Adding a second state of the same type is refused (logged).
  template <class TState>
  void RegisterState(std::shared_ptr<TState> state) {
    // The key is the static type TState, and Enter looks up the typeid of the type it is given, so
    // callers must name the exact type used here.
    AddState(std::type_index(typeid(TState)), std::move(state));
  }
  IExitableState* ChangeState(std::type_index type) override;

 private:
  void AddState(std::type_index type, std::shared_ptr<IExitableState> state);

  std::unordered_map<std::type_index, std::shared_ptr<IExitableState>> _registeredStates;
  // Points at a state owned by _registeredStates; null before the first entry and after a request
  // for an unregistered type.
  IExitableState* _currentState = nullptr;
};

}  // namespace CodeBase::Infrastructure::States
