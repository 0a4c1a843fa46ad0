/*
 * Enters the scene context and both installer bases in the given type registry, each under a fixed
 * string name.
 */
#include "engine/di/DiTypes.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/di/Installer.h"
#include "engine/di/SceneContext.h"

namespace Engine::Di {

void RegisterDiTypes(TypeRegistry& registry) {
  registry.Register<ComponentInstaller>("Di.ComponentInstaller");
  registry.Register<AssetInstaller>("Di.AssetInstaller");
  registry.Register<SceneContext>("Di.SceneContext");
}

}  // namespace Engine::Di
