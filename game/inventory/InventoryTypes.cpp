// Authored types of the inventory.
#include "engine/authoring/TypeRegistry.h"
#include "game/inventory/InventoryManager.h"
#include "game/inventory/ItemSlot.h"

// Registers the slot and the panel component with the type registry, each under its class name.
void RegisterInventoryTypes(Engine::TypeRegistry& registry) {
  registry.Register<ItemSlot>("ItemSlot");
  registry.Register<InventoryManager>("InventoryManager");
}
