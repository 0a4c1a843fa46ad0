#include "game/boot/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/tasks/Wait.h"

namespace CodeBase::Infrastructure {

void SceneLoader::Load(const std::string& name, std::function<void()> onLoaded) {
  _coroutineRunner->StartCoroutine(LoadScene(name, std::move(onLoaded)));
}

Engine::FrameTask SceneLoader::LoadScene(std::string nextScene, std::function<void()> onLoaded) {
  if (Engine::SceneManager::ActiveSceneName() == nextScene) {
    if (onLoaded) onLoaded();
    co_return;
  }
  std::shared_ptr<Engine::SceneLoadOperation> waitNextScene = Engine::SceneManager::LoadSceneAsync(nextScene);
  while (!waitNextScene->Done) co_await Engine::Wait::NextFrame();
  if (waitNextScene->Failed) {
    // The game cannot go past a scene of its own that does not load: its data is broken.
    Engine::Runtime::Current().Fail(
        fmt::format("the scene '{}' could not be loaded: {}", nextScene, waitNextScene->Error));
    co_return;
  }
  if (onLoaded) onLoaded();
}

}  // namespace CodeBase::Infrastructure
