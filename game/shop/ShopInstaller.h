#pragma once
// Binds the cosmetics catalog for the scene (the shop window, the hub's shop button and what
// dresses the hands, instruments and room take it by injection). A data asset: list it among the
// scene context's asset installers (assets/installers/Shop.json).

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/di/Installer.h"
#include "game/shop/CosmeticCatalog.h"

#include <memory>

class ShopInstaller : public Engine::Di::AssetInstaller {
 public:
  void InstallBindings(Engine::Di::Container& container) override;
  static void Describe(Engine::TypeBuilder<ShopInstaller>& t);

 private:
  std::shared_ptr<CosmeticCatalog> _catalog;
};
