#include "engine/authoring/CoreTypes.h"

#include "engine/authoring/Prefab.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Mesh.h"

namespace Engine {

void RegisterCoreTypes(TypeRegistry& registry) {
  // Mesh files use the lower-case keys documented in Mesh.h.
  registry.Register<Mesh>("Mesh")
      .Field("vertices", &Mesh::Vertices)
      .Field("uvs", &Mesh::Uvs)
      .Field("triangles", &Mesh::Triangles);
  registry.Register<Prefab>("Prefab");
}

}  // namespace Engine
