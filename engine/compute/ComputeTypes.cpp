/*
 * Adds ComputeShader to a type registry under that name, or does nothing if it is already there.
 */
#include "engine/compute/ComputeTypes.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/compute/ComputeShader.h"

namespace Engine::Compute {

void RegisterComputeTypes(TypeRegistry& registry) {
  if (registry.Find<ComputeShader>() != nullptr) return;
  registry.Register<ComputeShader>("ComputeShader");
}

}  // namespace Engine::Compute
