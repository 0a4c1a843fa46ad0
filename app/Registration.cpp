#include "app/Registration.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/authoring/CoreTypes.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/compute/ComputeTypes.h"
#include "engine/di/DiTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/showcase/Showcase.h"
#include "engine/ui/UiTypes.h"
#include "engine/vcam/VcamTypes.h"
#include "game/GameTypes.h"

namespace App {

void RegisterAllTypes() {
  static bool done = false;  // the registry is process-wide; one registration per process
  if (done) return;
  done = true;
  Engine::TypeRegistry& registry = Engine::TypeRegistry::Global();
  Engine::RegisterCoreTypes(registry);
  Engine::Di::RegisterDiTypes(registry);
  Engine::RegisterPhysicsTypes(registry);
  Engine::RegisterRenderTypes(registry);
  Engine::Ui::RegisterUiTypes(registry);
  Engine::RegisterAnimTypes(registry);
  Engine::RegisterAudioTypes(registry);
  Engine::RegisterVcamTypes(registry);
  Engine::Compute::RegisterComputeTypes(registry);
  Engine::RegisterShowcaseTypes(registry);
  RegisterGameTypes(registry);
}

}  // namespace App
