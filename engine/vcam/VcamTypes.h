#pragma once
// Registers the virtual-camera module's authored types: VirtualCamera with its CameraLens, and
// CameraBrainOutput with its CameraBlend.

namespace Engine {
class TypeRegistry;
void RegisterVcamTypes(TypeRegistry& registry);
}  // namespace Engine
