#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"

void RegisterOperationTypes(Engine::TypeRegistry& registry);

void RegisterGameTypes(Engine::TypeRegistry& registry) { RegisterOperationTypes(registry); }
