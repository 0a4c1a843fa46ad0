// Authored types of the balances: the balance label and the coins a level pays.
#include "engine/authoring/TypeRegistry.h"
#include "game/ui/CurrencyView.h"
#include "game/ui/LevelReward.h"

void RegisterCurrencyTypes(Engine::TypeRegistry& registry) {
  registry.Register<CurrencyView>("CurrencyView");
  registry.Register<LevelReward>("LevelReward");
  registry.Register<LevelRewardView>("LevelRewardView");
}
