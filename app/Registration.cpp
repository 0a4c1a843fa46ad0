#include "app/Registration.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/showcase/Showcase.h"
#include "game/GameTypes.h"

namespace App {

void RegisterAllTypes() {
  static bool done = false;  // the registry is process-wide; one registration per process
  if (done) return;
  done = true;
  // The game's entry point registers the engine modules it builds on and the game; the executable
  // adds the engine's showcase scene.
  RegisterGameAndEngineTypes();
  Engine::RegisterShowcaseTypes(Engine::TypeRegistry::Global());
}

}  // namespace App
