/*
 * Puts the virtual-camera types into the registry, the lens and blend structs ahead of the
 * components whose fields hold them, and does nothing if VirtualCamera is already there.
 */
#include "engine/vcam/VcamTypes.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/vcam/CameraBrainOutput.h"
#include "engine/vcam/VirtualCamera.h"

namespace Engine {

void RegisterVcamTypes(TypeRegistry& registry) {
  if (registry.Find<VirtualCamera>() != nullptr) return;
  registry.Register<CameraLens>("CameraLens");
  registry.Register<CameraBlend>("CameraBlend");
  registry.Register<VirtualCamera>("VirtualCamera");
  registry.Register<CameraBrainOutput>("CameraBrainOutput");
}

}  // namespace Engine
