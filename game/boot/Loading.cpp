#include "game/boot/Loading.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/sdk/Publisher.h"

namespace {
void LoadNextScene() {
  Engine::SceneManager::LoadScene(Engine::SceneManager::ActiveSceneIndex() + 1);
}
}  // namespace

void Loading::Construct(std::shared_ptr<Engine::Sdk::Publisher> publisher) {
  _publisher = std::move(publisher);
}

void Loading::OnCreate() {
  // Injected from the project container; a scene run without one uses its runtime's own.
  auto& publisher = _publisher ? *_publisher : GetRuntime().Service<Engine::Sdk::Publisher>();
  // The listener may outlive this component (the SDK keeps it): it refers to nothing of ours.
  publisher.AddReadyListener(LoadNextScene);
  publisher.Initialize();
}

void LoadNextSceneOnStart::OnStart() {
  LoadNextScene();
}
