#pragma once

#include "engine/di/Factory.h"
#include "game/boot/ISceneLoader.h"
#include "game/boot/States.h"

#include <memory>
#include <string>

namespace CodeBase::Infrastructure::States {

// Loads the named scene and stays current.
class LoadLevelState : public IPaylodedState<std::string> {
 public:
  using Inject = Engine::Di::Ctor<IGameStateMachine&, std::shared_ptr<ISceneLoader>>;
  LoadLevelState(IGameStateMachine& gameStateMachine, std::shared_ptr<ISceneLoader> sceneLoader);

  void Enter(std::string sceneName) override;
  void Exit() override;

  class Factory : public Engine::Di::Factory<LoadLevelState, IGameStateMachine&> {
   public:
    using Engine::Di::Factory<LoadLevelState, IGameStateMachine&>::Factory;
  };

 private:
  void OnLoaded();

  [[maybe_unused]] IGameStateMachine* _gameStateMachine;  // held for states that move on; this one stays
  std::shared_ptr<ISceneLoader> _sceneLoader;
};

}  // namespace CodeBase::Infrastructure::States
