#pragma once
// Registration of the core module's authored types: Mesh (a data asset: vertices, uvs,
// triangles) and Prefab (object templates).

namespace Engine {

class TypeRegistry;

void RegisterCoreTypes(TypeRegistry& registry);

}  // namespace Engine
