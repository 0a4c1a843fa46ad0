// Authored types of the inventory and the target buttons.
#include "engine/authoring/TypeRegistry.h"
#include "game/inventory/InventoryManager.h"
#include "game/inventory/ItemSlot.h"
#include "game/targets/TargetButton.h"

void RegisterInventoryTypes(Engine::TypeRegistry& registry) {
  registry.Register<ItemSlot>("ItemSlot");
  registry.Register<InventoryManager>("InventoryManager");
  registry.Register<TargetButton>("TargetButton");
}
