/*
 * Registers a collider with the physics world while it is active and rebuilds its world shape only
 * on demand, comparing the transform's revision with the one last built for.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

Physics::Geometry::Aabb Collider::WorldBounds() const {
  RefreshWorldShape();
  return _bounds;
}

int Collider::Layer() const {
  return Owner().Layer();
}

bool Collider::RefreshWorldShape() const {
  const Transform& transform = GetTransform();
  const std::uint64_t revision = transform.WorldRevision();
  if (_shapeDirty || revision != _builtForRevision) {
    _builtForRevision = revision;
    _shapeDirty = false;
    RebuildWorldShape(transform.LocalToWorldMatrix());
  }
  return !_degenerate;
}

void Collider::OnActivate() {
  PrepareShape();
  // Comes after PrepareShape, which may replace data that the cached world shape was built from.
  MarkShapeDirty();
  GetRuntime().Service<PhysicsWorld>().Add(*this);
}

void Collider::OnDeactivate() {
  if (_world != nullptr) _world->Remove(*this);
}

}  // namespace Engine
