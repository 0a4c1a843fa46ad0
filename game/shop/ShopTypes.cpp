// Authored types of the shop: the cosmetics catalog and its installer.
#include "engine/authoring/TypeRegistry.h"
#include "game/shop/CosmeticCatalog.h"
#include "game/shop/ShopInstaller.h"

void ShopInstaller::Describe(Engine::TypeBuilder<ShopInstaller>& t) {
  t.Field("_catalog", &ShopInstaller::_catalog);
}

void RegisterShopTypes(Engine::TypeRegistry& registry) {
  registry.Register<CosmeticItem>("CosmeticItem");
  registry.Register<CosmeticCatalog>("CosmeticCatalog");
  registry.Register<ShopInstaller>("ShopInstaller").Base<Engine::Di::AssetInstaller>();
}
