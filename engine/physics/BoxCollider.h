#pragma once
// A box collider: a box of Size centred at Center in the object's local space; in the world it
// follows the object's position, rotation and scale (the lossy scale, so a skewing parent
// hierarchy is approximated by an oriented box).

#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
 public:
  [[nodiscard]] Vec3 Center() const { return _center; }
  // Non-finite values are rejected (logged) and the previous centre kept.
  void SetCenter(const Vec3& center);
  [[nodiscard]] Vec3 Size() const { return _size; }
  // Edge lengths in local units; negative or non-finite sizes are rejected (logged).
  void SetSize(const Vec3& size);

  // The box in world space as of the last query or WorldBounds() call.
  [[nodiscard]] Physics::Geometry::Obb WorldBox() const;

  // Authored fields (PhysicsTypes.cpp): _center, _size, and the base's _isTrigger.
  static void Describe(TypeBuilder<BoxCollider>& t);

 protected:
  void RebuildWorldShape(const Mat4& localToWorld) const override;
  bool CastRay(const Vec3& o, const Vec3& d, float tMax, Physics::RaycastHit& hit) const override;
  bool CastSphere(const Vec3& o, const Vec3& d, float r, float tMax, Physics::RaycastHit& hit) const override;
  bool CastBox(const Physics::Geometry::Obb& box, const Vec3& d, float tMax, Physics::RaycastHit& hit) const override;

 private:
  Vec3 _center{0};
  Vec3 _size{1};
  mutable Physics::Geometry::Obb _obb;
};

}  // namespace Engine
