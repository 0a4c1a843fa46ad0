#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"

void RegisterOperationTypes(Engine::TypeRegistry& registry);
void RegisterStrokeTypes(Engine::TypeRegistry& registry);
void RegisterSandboxTypes(Engine::TypeRegistry& registry);
void RegisterBootTypes(Engine::TypeRegistry& registry);
void RegisterSaveTypes(Engine::TypeRegistry& registry);
void RegisterScreenTypes(Engine::TypeRegistry& registry);

void RegisterGameTypes(Engine::TypeRegistry& registry) {
  RegisterOperationTypes(registry);
  RegisterStrokeTypes(registry);
  RegisterSandboxTypes(registry);
  RegisterBootTypes(registry);
  RegisterSaveTypes(registry);
  RegisterScreenTypes(registry);
}
