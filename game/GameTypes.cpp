#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"

void RegisterOperationTypes(Engine::TypeRegistry& registry);
void RegisterStrokeTypes(Engine::TypeRegistry& registry);
void RegisterCatheterTypes(Engine::TypeRegistry& registry);
void RegisterSawTypes(Engine::TypeRegistry& registry);
void RegisterSandboxTypes(Engine::TypeRegistry& registry);
void RegisterBootTypes(Engine::TypeRegistry& registry);
void RegisterSaveTypes(Engine::TypeRegistry& registry);
void RegisterControlTypes(Engine::TypeRegistry& registry);
void RegisterWindowTypes(Engine::TypeRegistry& registry);
void RegisterFlowTypes(Engine::TypeRegistry& registry);
void RegisterTweenTypes(Engine::TypeRegistry& registry);
void RegisterToolkitTypes(Engine::TypeRegistry& registry);
void RegisterScreenTypes(Engine::TypeRegistry& registry);
void RegisterInventoryTypes(Engine::TypeRegistry& registry);
void RegisterCurrencyTypes(Engine::TypeRegistry& registry);

void RegisterGameTypes(Engine::TypeRegistry& registry) {
  // The UI control bases first: components of every other folder derive from them.
  RegisterControlTypes(registry);
  RegisterWindowTypes(registry);
  RegisterOperationTypes(registry);
  RegisterStrokeTypes(registry);
  RegisterCatheterTypes(registry);
  RegisterSawTypes(registry);
  RegisterSandboxTypes(registry);
  RegisterBootTypes(registry);
  RegisterSaveTypes(registry);
  RegisterFlowTypes(registry);
  RegisterTweenTypes(registry);
  RegisterToolkitTypes(registry);
  RegisterScreenTypes(registry);
  RegisterInventoryTypes(registry);
  RegisterCurrencyTypes(registry);
}
