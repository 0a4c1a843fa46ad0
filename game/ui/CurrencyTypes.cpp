// Authored types of the balances: the balance label.
#include "engine/authoring/TypeRegistry.h"
#include "game/ui/CurrencyView.h"

void RegisterCurrencyTypes(Engine::TypeRegistry& registry) {
  registry.Register<CurrencyView>("CurrencyView");
}
