/*
 * Builds the chosen shape when the component is created and hands it to the MeshRenderer on the
 * same object; without one it logs an error and builds nothing.
 */
#include "engine/render/ProceduralMesh.h"

#include "engine/core/Log.h"
#include "engine/core/Mesh.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Engine {

void ProceduralMesh::OnCreate() {
  MeshRenderer* renderer = Owner().GetComponent<MeshRenderer>();
  if (renderer == nullptr) {
    Log::Error("ProceduralMesh on '{}': needs a MeshRenderer on the same object", Owner().Name());
    return;
  }
  // Both components must be positive, even for a disc, which uses only x: (2, 0) becomes (1, 1).
  if (!std::isfinite(_size.x) || !std::isfinite(_size.y) || _size.x <= 0 || _size.y <= 0) {
    Log::Error("ProceduralMesh on '{}': size ({}, {}) must be positive; using (1, 1)", Owner().Name(), _size.x,
               _size.y);
    _size = {1, 1};
  }
  // Clamps a local copy, so _segments keeps its authored value: 2 builds with 3, and 5000 with
  // 1024.
  const int segments = std::clamp(_segments, 3, 1024);
  Mesh mesh;
  switch (_shape) {
    case MeshShape::Quad:
      mesh = Mesh::Quad(_size.x, _size.y);
      break;
    case MeshShape::Disc:
      mesh = Mesh::Disc(_size.x, segments);
      break;
    case MeshShape::Strip:
      mesh = Mesh::Strip(_size.x, _size.y, segments);
      break;
  }
  renderer->SetMesh(std::make_shared<Mesh>(std::move(mesh)));
}

}  // namespace Engine
