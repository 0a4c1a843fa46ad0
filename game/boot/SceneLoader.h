#pragma once
// Loads scenes in single mode from a frame task on the coroutine runner, so the load outlives the
// scene that asked for it.

#include "engine/di/Arguments.h"
#include "game/boot/ICoroutineRunner.h"
#include "game/boot/ISceneLoader.h"

#include <memory>

namespace CodeBase::Infrastructure {

class SceneLoader : public ISceneLoader {
 public:
  using Inject = Engine::Di::Ctor<std::shared_ptr<ICoroutineRunner>>;
  explicit SceneLoader(std::shared_ptr<ICoroutineRunner> coroutineRunner)
      : _coroutineRunner(std::move(coroutineRunner)) {}

  void Load(const std::string& name, std::function<void()> onLoaded) override;

 private:
  // Parameters by value: the task outlives the caller's frame.
  Engine::FrameTask LoadScene(std::string nextScene, std::function<void()> onLoaded);

  std::shared_ptr<ICoroutineRunner> _coroutineRunner;
};

}  // namespace CodeBase::Infrastructure
