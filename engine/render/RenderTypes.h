#pragma once
// Registers the render module's authored types with the type registry.

namespace Engine {
class TypeRegistry;
void RegisterRenderTypes(TypeRegistry& registry);
}  // namespace Engine
