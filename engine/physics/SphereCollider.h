#pragma once
// A sphere collider: a sphere of Radius centred at Center in the object's local space. In the
// world its radius is scaled by the largest absolute component of the object's lossy scale, so it
// stays a sphere under non-uniform scale.

#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider : public Collider {
 public:
  [[nodiscard]] Vec3 Center() const { return _center; }
  // Non-finite values are rejected (logged) and the previous centre kept.
  void SetCenter(const Vec3& center);
  [[nodiscard]] float Radius() const { return _radius; }
  // Local units; negative or non-finite radii are rejected (logged).
  void SetRadius(float radius);

  [[nodiscard]] Vec3 WorldCenter() const;
  [[nodiscard]] float WorldRadius() const;

  // Authored fields (PhysicsTypes.cpp): _center, _radius, and the base's _isTrigger.
  static void Describe(TypeBuilder<SphereCollider>& t);

 protected:
  void RebuildWorldShape(const Mat4& localToWorld) const override;
  bool CastRay(const Vec3& o, const Vec3& d, float tMax, Physics::RaycastHit& hit) const override;
  bool CastSphere(const Vec3& o, const Vec3& d, float r, float tMax, Physics::RaycastHit& hit) const override;
  bool CastBox(const Physics::Geometry::Obb& box, const Vec3& d, float tMax, Physics::RaycastHit& hit) const override;

 private:
  Vec3 _center{0};
  float _radius = 0.5f;
  mutable Vec3 _worldCenter{0};
  mutable float _worldRadius = 0.5f;
};

}  // namespace Engine
