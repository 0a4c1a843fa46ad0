/*
 * Passes one type registry through the registration functions of the game's areas, one call after
 * another. The order is part of the contract: device settings and the UI control bases go in
 * before the types that derive from them. Nothing is kept here; all results land in the registry
 * the caller passes in.
 */
#include "game/GameTypes.h"

#include "engine/authoring/TypeRegistry.h"

// These functions are declared by hand instead of through headers, so a signature that differs
// from its definition shows up only when linking. A new area needs both a declaration here and a
// call below; the declaration alone registers nothing.
void RegisterOperationTypes(Engine::TypeRegistry& registry);
void RegisterStrokeTypes(Engine::TypeRegistry& registry);
void RegisterCatheterTypes(Engine::TypeRegistry& registry);
void RegisterSawTypes(Engine::TypeRegistry& registry);
void RegisterTapTypes(Engine::TypeRegistry& registry);
void RegisterSuctionTypes(Engine::TypeRegistry& registry);
void RegisterTweezersTypes(Engine::TypeRegistry& registry);
void RegisterGauzeTypes(Engine::TypeRegistry& registry);
void RegisterXRayTypes(Engine::TypeRegistry& registry);
void RegisterHeartTypes(Engine::TypeRegistry& registry);
void RegisterCircularTypes(Engine::TypeRegistry& registry);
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
void RegisterOperationViewTypes(Engine::TypeRegistry& registry);
void RegisterCurrencyTypes(Engine::TypeRegistry& registry);
void RegisterDeviceTypes(Engine::TypeRegistry& registry);
void RegisterTargetTypes(Engine::TypeRegistry& registry);
void RegisterShopTypes(Engine::TypeRegistry& registry);

// Has no once-only guard of its own: RegisterGameAndEngineTypes holds that guard and calls this
// last, after the engine modules, because game components derive from engine types. A caller that
// comes here directly has to keep both rules itself.
void RegisterGameTypes(Engine::TypeRegistry& registry) {
  // The device settings first (they derive from no game type), then the UI control bases:
  // components of every other folder derive from them.
  RegisterDeviceTypes(registry);
  RegisterControlTypes(registry);
  RegisterWindowTypes(registry);
  RegisterOperationTypes(registry);
  RegisterStrokeTypes(registry);
  RegisterCatheterTypes(registry);
  RegisterSawTypes(registry);
  RegisterTapTypes(registry);
  RegisterSuctionTypes(registry);
  RegisterTweezersTypes(registry);
  RegisterGauzeTypes(registry);
  RegisterXRayTypes(registry);
  RegisterHeartTypes(registry);
  RegisterCircularTypes(registry);
  RegisterSandboxTypes(registry);
  RegisterBootTypes(registry);
  RegisterSaveTypes(registry);
  RegisterFlowTypes(registry);
  RegisterTweenTypes(registry);
  RegisterToolkitTypes(registry);
  RegisterScreenTypes(registry);
  RegisterInventoryTypes(registry);
  RegisterTargetTypes(registry);
  RegisterOperationViewTypes(registry);
  RegisterCurrencyTypes(registry);
  RegisterShopTypes(registry);
}
