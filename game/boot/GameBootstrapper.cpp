/*
 * Gives the game one bootstrapper that is kept across scene loads and starts its state machine.
 * GameRunner creates it through the injected factory when the scene search finds none, and its
 * start enters BootstrapState. BootstrapperCoroutineRunner looks it up on each call, so tasks can
 * be started only once it exists.
 */
#include "game/boot/GameBootstrapper.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/boot/BootstrapState.h"

namespace CodeBase::Infrastructure {

void GameBootstrapper::Construct(std::shared_ptr<States::IGameStateMachine> gameStateMachine) {
  _gameStateMachine = std::move(gameStateMachine);
}

Engine::TaskHandle GameBootstrapper::StartCoroutine(Engine::FrameTask coroutine) {
  return Engine::StartTask(*this, std::move(coroutine), "GameBootstrapper task");
}

void GameBootstrapper::OnStart() {
  if (_gameStateMachine) {
    _gameStateMachine->Enter<States::BootstrapState>();
  } else {
    Engine::Log::Error("GameBootstrapper: no state machine was injected");
  }
  // Runs after Enter has returned, and also when no state machine was injected.
  Engine::SceneManager::KeepAcrossLoads(Owner());
}

Engine::TaskHandle BootstrapperCoroutineRunner::StartCoroutine(Engine::FrameTask coroutine) {
  GameBootstrapper* bootstrapper = Engine::SceneManager::FindFirst<GameBootstrapper>();
  if (bootstrapper == nullptr) {
    Engine::Log::Error("No GameBootstrapper is running; the task is not started");
    // The caller gets an empty handle, and the task passed in is dropped.
    return {};
  }
  return bootstrapper->StartCoroutine(std::move(coroutine));
}

void GameRunner::Construct(std::shared_ptr<GameBootstrapper::Factory> bootstrapperFactory) {
  _gameBootstrapperFactory = std::move(bootstrapperFactory);
}

void GameRunner::OnCreate() {
  // Makes a further GameRunner harmless: an existing bootstrapper is kept and no second one is
  // created.
  if (Engine::SceneManager::FindFirst<GameBootstrapper>(true) != nullptr) return;
  if (!_gameBootstrapperFactory) {
    Engine::Log::Error("GameRunner: no bootstrapper factory was injected");
    return;
  }
  _gameBootstrapperFactory->Create();
}

}  // namespace CodeBase::Infrastructure
