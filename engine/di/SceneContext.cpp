/*
 * Runs a scene context's installers against a container in three passes and logs one that throws,
 * so that the rest still run. ProjectContext creates and starts the container that is filled here,
 * and GetContainer asks ProjectContext for it again through the owner's scene.
 */
#include "engine/di/SceneContext.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/di/ProjectContext.h"

#include <exception>

namespace Engine::Di {

namespace {
void RunInstaller(Installer& installer, Container& container, const char* kind) {
  try {
    installer.InstallBindings(container);
  } catch (const std::exception& e) {
    // typeid on the reference gives the concrete installer's type, so the log names that class and
    // not the Installer base.
    Log::Error("SceneContext: {} installer '{}' of container '{}' failed: {}", kind,
               container.NameOf(std::type_index(typeid(installer))), container.Name(), e.what());
  }
}
}  // namespace

void SceneContext::Describe(TypeBuilder<SceneContext>& t) {
  t.Field("_installers", &SceneContext::_installers).Field("_assetInstallers", &SceneContext::_assetInstallers);
}

void SceneContext::InstallBindings(Container& container) const {
  for (const auto& installer : _codeInstallers)
    if (installer) RunInstaller(*installer, container, "code");
  for (const auto& installer : _assetInstallers)
    if (installer) RunInstaller(*installer, container, "asset");
  for (const auto& installer : _installers)
    if (ComponentInstaller* c = installer.Get()) RunInstaller(*c, container, "component");
}

Container* SceneContext::GetContainer() const {
  const Scene* scene = Owner().GetScene();
  return scene != nullptr ? ProjectContext::SceneContainerOf(*scene) : nullptr;
}

}  // namespace Engine::Di
