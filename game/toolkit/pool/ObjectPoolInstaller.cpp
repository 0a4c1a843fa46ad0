/*
 * Registers the pool under its interface as a single binding, so users of the container share one
 * controller and its queues.
 */
#include "game/toolkit/pool/ObjectPoolInstaller.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/di/Container.h"
#include "game/toolkit/pool/ObjectPoolController.h"

namespace DarirUreDuvideder::ObjectPool {

void ObjectPoolInstaller::InstallBindings(Engine::Di::Container& container) {
  container.Bind<IObjectPool>().To<ObjectPoolController>().AsSingle();
}

}  // namespace DarirUreDuvideder::ObjectPool
