#pragma once

#include "engine/di/Factory.h"
#include "game/boot/States.h"

namespace CodeBase::Infrastructure::States {

// The first state: logs and moves straight on to loading the game scene.
class BootstrapState : public IState {
 public:
  using Inject = Engine::Di::Ctor<IGameStateMachine&>;
  explicit BootstrapState(IGameStateMachine& gameStateMachine);

  void Enter() override;
  void Exit() override;

  class Factory : public Engine::Di::Factory<BootstrapState, IGameStateMachine&> {
   public:
    using Engine::Di::Factory<BootstrapState, IGameStateMachine&>::Factory;
  };

 private:
  IGameStateMachine* _gameStateMachine;
};

}  // namespace CodeBase::Infrastructure::States
