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

int Collider::Layer() const { return Owner().Layer(); }

bool Collider::RefreshWorldShape() const {
  const Mat4& world = GetTransform().LocalToWorldMatrix();
  if (_shapeDirty || world != _builtFor) {
    _builtFor = world;
    _shapeDirty = false;
    RebuildWorldShape(world);
  }
  return !_degenerate;
}

void Collider::OnActivate() {
  PrepareShape();
  MarkShapeDirty();
  Scene* scene = Owner().GetScene();
  Runtime& runtime = scene != nullptr ? scene->GetRuntime() : Runtime::Current();
  runtime.Service<PhysicsWorld>().Add(*this);
}

void Collider::OnDeactivate() {
  if (_world != nullptr) _world->Remove(*this);
}

}  // namespace Engine
