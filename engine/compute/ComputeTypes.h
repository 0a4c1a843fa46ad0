#pragma once
// Registers the compute module's authored types: the ComputeShader asset ({"type":
// "ComputeShader", "_kernelSet": "<registered kernel set>"}).

namespace Engine {
class TypeRegistry;
}

namespace Engine::Compute {
void RegisterComputeTypes(TypeRegistry& registry);
}  // namespace Engine::Compute
