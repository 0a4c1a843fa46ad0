#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"

void RegisterOperationTypes(Engine::TypeRegistry& registry);
void RegisterBootTypes(Engine::TypeRegistry& registry);
void RegisterSaveTypes(Engine::TypeRegistry& registry);

void RegisterGameTypes(Engine::TypeRegistry& registry) {
  RegisterOperationTypes(registry);
  RegisterBootTypes(registry);
  RegisterSaveTypes(registry);
}
