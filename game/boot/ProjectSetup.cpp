#include "game/boot/ProjectSetup.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/di/ProjectContext.h"

namespace CodeBase::Infrastructure {

bool InstallProjectContext(Engine::Runtime& runtime) {
  std::shared_ptr<Engine::Prefab> context = Engine::Resources::Load<Engine::Prefab>("ProjectContext");
  if (!context || context->Root() == nullptr) {
    Engine::Log::Error("The project context resource is missing; no project bindings are installed");
    return false;
  }
  auto& project = runtime.Service<Engine::Di::ProjectContext>();
  int installed = 0;
  // The template stays dormant: its installers only bind, which needs no lifecycle.
  Engine::SceneObject& root = *context->Root();
  for (std::size_t i = 0; i < root.ComponentCount(); ++i) {
    if (auto* installer = dynamic_cast<Engine::Di::Installer*>(&root.GetComponentAt(i))) {
      project.Install(*installer);
      ++installed;
    }
  }
  if (installed == 0) Engine::Log::Error("The project context resource holds no installer");
  return installed > 0;
}

}  // namespace CodeBase::Infrastructure
