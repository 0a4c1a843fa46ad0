// Authored types of the target buttons.
#include "engine/authoring/TypeRegistry.h"
#include "game/targets/TargetButton.h"

void RegisterTargetTypes(Engine::TypeRegistry& registry) {
  registry.Register<TargetButton>("TargetButton");
}
