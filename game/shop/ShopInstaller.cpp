/*
 * Binds the authored catalog as one shared instance; without a catalog it logs an error and binds
 * nothing.
 */
#include "game/shop/ShopInstaller.h"

#include "engine/core/Log.h"
#include "engine/di/Container.h"

void ShopInstaller::InstallBindings(Engine::Di::Container& container) {
  if (!_catalog) {
    Engine::Log::Error("ShopInstaller: no cosmetics catalog is set");
    return;
  }
  container.Bind<CosmeticCatalog>().FromInstance(_catalog);
}
