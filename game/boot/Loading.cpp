#include "game/boot/Loading.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/sdk/Publisher.h"

namespace {
void LoadNextScene() { Engine::SceneManager::LoadScene(Engine::SceneManager::ActiveSceneIndex() + 1); }
}  // namespace

void Loading::OnCreate() {
  auto& publisher = Engine::Runtime::Current().Service<Engine::Sdk::Publisher>();
  // The listener may outlive this component (the SDK keeps it): it refers to nothing of ours.
  publisher.AddReadyListener(LoadNextScene);
  publisher.Initialize();
}

void LoadNextSceneOnStart::OnStart() { LoadNextScene(); }
