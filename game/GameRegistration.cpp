#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/authoring/CoreTypes.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/compute/ComputeTypes.h"
#include "engine/di/DiTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/vcam/VcamTypes.h"
#include "game/GameTypes.h"

void RegisterGameAndEngineTypes() {
  static bool done = false;  // the registry is process-wide; one registration per process
  if (done) return;
  done = true;
  Engine::TypeRegistry& registry = Engine::TypeRegistry::Global();
  // Engine modules first, bases before the types that derive from them (game components derive
  // from the UI and render types).
  Engine::RegisterCoreTypes(registry);
  Engine::Di::RegisterDiTypes(registry);
  Engine::RegisterPhysicsTypes(registry);
  Engine::RegisterRenderTypes(registry);
  Engine::Ui::RegisterUiTypes(registry);
  Engine::RegisterAnimTypes(registry);
  Engine::RegisterAudioTypes(registry);
  Engine::RegisterVcamTypes(registry);
  Engine::Compute::RegisterComputeTypes(registry);
  RegisterGameTypes(registry);
}
