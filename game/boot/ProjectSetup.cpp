/*
 * Fills the project container in two passes: first the runtime's shared SDK services, then the
 * installer components found on the root of a resource template. A missing template ends the work
 * before either pass, so the SDK services are not bound in that case either.
 */
#include "game/boot/ProjectSetup.h"

#include "engine/authoring/Prefab.h"
#include "engine/authoring/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/di/ProjectContext.h"
#include "engine/sdk/Sdk.h"

namespace CodeBase::Infrastructure {

namespace {
// The SDK stand-ins are services of the runtime; the container hands out those same instances.
class SdkInstaller : public Engine::Di::Installer {
 public:
  explicit SdkInstaller(Engine::Runtime& runtime) : _runtime(runtime) {}
  void InstallBindings(Engine::Di::Container& container) override {
    container.BindInstance(_runtime.SharedService<Engine::Sdk::Analytics>());
    container.BindInstance(_runtime.SharedService<Engine::Sdk::Publisher>());
    container.BindInstance(_runtime.SharedService<Engine::Sdk::Haptics>());
  }

 private:
  Engine::Runtime& _runtime;
};
}  // namespace

bool InstallProjectContext(Engine::Runtime& runtime) {
  std::shared_ptr<Engine::Prefab> context = Engine::Resources::Load<Engine::Prefab>("ProjectContext");
  if (!context || context->Root() == nullptr) {
    Engine::Log::Error("The project context resource is missing; no project bindings are installed");
    return false;
  }
  auto& project = runtime.Service<Engine::Di::ProjectContext>();
  SdkInstaller sdk(runtime);
  project.Install(sdk);
  int installed = 0;
  // The template stays dormant: its installers only bind, which needs no lifecycle.
  Engine::SceneObject& root = *context->Root();
  // Only components on the root itself are examined, and those that do not implement Installer are
  // passed over. With three components of which one is an installer, installed ends at 1 and the
  // result is true.
  for (std::size_t i = 0; i < root.ComponentCount(); ++i) {
    if (auto* installer = dynamic_cast<Engine::Di::Installer*>(&root.GetComponentAt(i))) {
      project.Install(*installer);
      ++installed;
    }
  }
  if (installed == 0) Engine::Log::Error("The project context resource holds no installer");
  // The SDK installer is not counted, so false can be returned with the SDK services already
  // bound.
  return installed > 0;
}

}  // namespace CodeBase::Infrastructure
