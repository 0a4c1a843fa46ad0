#pragma once
// The game state machine's interfaces. States are entered through the machine, which exits the
// current state first.

#include <string>
#include <typeindex>

namespace CodeBase::Infrastructure::States {

class IExitableState {
 public:
  virtual ~IExitableState() = default;
  virtual void Exit() = 0;
};

class IState : public IExitableState {
 public:
  virtual void Enter() = 0;
};

template <class TPayload>
class IPaylodedState : public IExitableState {
 public:
  virtual void Enter(TPayload payload) = 0;
};

class IStateMachine {
 public:
  virtual ~IStateMachine() = default;

  template <class TState>
  void Enter() {
    if (auto* state = dynamic_cast<TState*>(ChangeState(std::type_index(typeid(TState))))) state->Enter();
  }
  template <class TState, class TPayload>
  void Enter(TPayload payload) {
    if (auto* state = dynamic_cast<TState*>(ChangeState(std::type_index(typeid(TState)))))
      state->Enter(std::move(payload));
  }

 protected:
  // Exits the current state, makes the state registered under `type` current and returns it
  // (null, logged, when none is registered).
  virtual IExitableState* ChangeState(std::type_index type) = 0;
};

class IGameStateMachine : public IStateMachine {};

}  // namespace CodeBase::Infrastructure::States
