#pragma once
// Base of the collider components (BoxCollider, SphereCollider, MeshCollider).
//
// A collider takes part in queries while it is active and enabled: it joins its runtime's
// PhysicsWorld on activation and leaves on deactivation, so casts never scan the scene. Its layer
// is its scene object's layer. Its shape in the world follows the object's transform (scale
// included) at the moment of each query: the world shape is rebuilt lazily when the world matrix
// differs from the one it was built for.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/RaycastHit.h"

#include <cstddef>
#include <cstdint>

namespace Engine {

class PhysicsWorld;
template <class T>
class TypeBuilder;

class Collider : public Component {
 public:
  // Trigger colliders are volumes for overlap logic; queries hit them unless told not to
  // (QueryTriggers in the cast definitions).
  [[nodiscard]] bool IsTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool isTrigger) { _isTrigger = isTrigger; }

  // World-space bounds of the shape as the transform stands now.
  [[nodiscard]] Physics::Geometry::Aabb WorldBounds() const;
  // The scene object's layer, in [0, 31].
  [[nodiscard]] int Layer() const;
  // Whether the collider is currently registered for queries.
  [[nodiscard]] bool InWorld() const { return _world != nullptr; }

  // Authored fields (PhysicsTypes.cpp): _isTrigger.
  static void Describe(TypeBuilder<Collider>& t);

 protected:
  friend class PhysicsWorld;

  // Called with the object's local-to-world matrix when it changed; sets _bounds.
  virtual void RebuildWorldShape(const Mat4& localToWorld) const = 0;
  // Queries in world space against the fresh world shape. `d` is unit length; a hit is accepted
  // only at a distance <= tMax. The hit's Collider field is filled in by the world.
  virtual bool CastRay(const Vec3& o, const Vec3& d, float tMax, Physics::RaycastHit& hit) const = 0;
  virtual bool CastSphere(const Vec3& o, const Vec3& d, float r, float tMax, Physics::RaycastHit& hit) const = 0;
  virtual bool CastBox(const Physics::Geometry::Obb& box, const Vec3& d, float tMax,
                       Physics::RaycastHit& hit) const = 0;
  // Runs on every activation before the collider joins the world (mesh colliders build their
  // acceleration structure here).
  virtual void PrepareShape() {}

  // Makes the next query rebuild the world shape (after a change of size, radius, mesh...).
  void MarkShapeDirty() { _shapeDirty = true; }
  // Rebuilds the world shape if the transform moved; false when it cannot be used (degenerate).
  bool RefreshWorldShape() const;

  mutable Physics::Geometry::Aabb _bounds;
  mutable bool _degenerate = false;
  bool _isTrigger = false;

 private:
  void OnActivate() final;
  void OnDeactivate() final;

  mutable std::uint64_t _builtForRevision = 0;  // the transform's world revision the shape was built for
  mutable bool _shapeDirty = true;
  PhysicsWorld* _world = nullptr;
  std::size_t _worldIndex = 0;
};

}  // namespace Engine
