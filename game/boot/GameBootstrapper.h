#pragma once
// The object that starts the game and survives every scene load afterwards: it enters the first
// state on its first frame and hosts frame tasks for plain classes (the scene loader's loads).

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/di/Factory.h"
#include "game/boot/ICoroutineRunner.h"
#include "game/boot/States.h"

#include <memory>

namespace CodeBase::Infrastructure {

class GameBootstrapper : public Engine::Component, public ICoroutineRunner {
 public:
  void Construct(std::shared_ptr<States::IGameStateMachine> gameStateMachine);
  Engine::TaskHandle StartCoroutine(Engine::FrameTask coroutine) override;

  // Creates a bootstrapper from its object template (the resource "Infrastructure/Game Bootstraper").
  class Factory : public Engine::Di::TemplateFactory<GameBootstrapper> {
   public:
    using Engine::Di::TemplateFactory<GameBootstrapper>::TemplateFactory;
  };

  static void Describe(Engine::TypeBuilder<GameBootstrapper>& t);

 protected:
  void OnStart() override;

 private:
  std::shared_ptr<States::IGameStateMachine> _gameStateMachine;
};

// The coroutine runner as the container hands it out: whichever bootstrapper is alive when a task
// starts (the bootstrapper is wired before it is attached, so it cannot be looked up earlier).
class BootstrapperCoroutineRunner : public ICoroutineRunner {
 public:
  Engine::TaskHandle StartCoroutine(Engine::FrameTask coroutine) override;
};

// Makes sure one bootstrapper exists.
class GameRunner : public Engine::Component {
 public:
  void Construct(std::shared_ptr<GameBootstrapper::Factory> bootstrapperFactory);
  static void Describe(Engine::TypeBuilder<GameRunner>& t);

 protected:
  void OnCreate() override;

 private:
  std::shared_ptr<GameBootstrapper::Factory> _gameBootstrapperFactory;
};

}  // namespace CodeBase::Infrastructure
