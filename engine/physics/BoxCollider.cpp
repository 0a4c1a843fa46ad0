/*
 * Keeps a box in local space, caches its world form as an oriented box, and answers ray, sphere
 * and box casts from that cache. The setters only mark the shape dirty, and the base's
 * RefreshWorldShape later calls RebuildWorldShape. The Cast methods read _obb as it stands, so the
 * caller must refresh first.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Engine {

using namespace Physics::Geometry;

void BoxCollider::SetCenter(const Vec3& center) {
  if (!Math::IsFinite(center)) {
    Log::Error("BoxCollider.SetCenter: non-finite centre ignored on '{}'", Name());
    return;
  }
  _center = center;
  MarkShapeDirty();
}

void BoxCollider::SetSize(const Vec3& size) {
  // Zero passes, which gives a flat box.
  if (!Math::IsFinite(size) || size.x < 0 || size.y < 0 || size.z < 0) {
    Log::Error("BoxCollider.SetSize: size must be finite and not negative; ignored on '{}'", Name());
    return;
  }
  _size = size;
  MarkShapeDirty();
}

Obb BoxCollider::WorldBox() const {
  RefreshWorldShape();
  return _obb;
}

void BoxCollider::RebuildWorldShape(const Mat4& localToWorld) const {
  const Transform& t = GetTransform();
  Quat r = t.Rotation();
  _obb.Center = Vec3(localToWorld * Vec4(_center, 1.0f));
  _obb.Axis[0] = r * Vec3(1, 0, 0);
  _obb.Axis[1] = r * Vec3(0, 1, 0);
  _obb.Axis[2] = r * Vec3(0, 0, 1);
  // The absolute value keeps extents positive under mirroring: scale -2 and size 3 give a half
  // extent of 3.
  _obb.HalfExtents = glm::abs(t.LossyScale() * _size) * 0.5f;
  _bounds = BoundsOf(_obb);
  // Finite inputs can still overflow when multiplied; RefreshWorldShape then returns false.
  _degenerate = !Math::IsFinite(_obb.Center) || !Math::IsFinite(_obb.HalfExtents);
}

bool BoxCollider::CastRay(const Vec3& o, const Vec3& d, float tMax, Physics::RaycastHit& hit) const {
  float t0, t1, sign;
  int axis;
  // A ray that starts inside the box ignores it (t0 < 0).
  if (!RayObb(o, d, _obb, t0, t1, axis, sign) || t0 < 0 || t0 > tMax) return false;
  hit.Distance = t0;
  hit.Point = o + d * t0;
  hit.Normal = _obb.Axis[axis] * sign;
  return true;
}

bool BoxCollider::CastSphere(const Vec3& o, const Vec3& d, float r, float tMax, Physics::RaycastHit& hit) const {
  float t;
  bool overlap;
  if (!SweepSphereObb(o, d, r, _obb, tMax, t, overlap)) return false;
  hit.Distance = t;
  if (overlap) {
    hit.Point = ClosestPointOnObb(o, _obb);
    // A start in overlap has no entry face, so the normal simply opposes the motion.
    hit.Normal = -d;
    return true;
  }
  Vec3 centre = o + d * t;
  hit.Point = ClosestPointOnObb(centre, _obb);
  Vec3 n = centre - hit.Point;
  float len = glm::length(n);
  // With a zero radius the centre can lie on the surface, leaving no direction to normalise.
  hit.Normal = len > 0 ? n / len : -d;
  return true;
}

bool BoxCollider::CastBox(const Obb& box, const Vec3& d, float tMax, Physics::RaycastHit& hit) const {
  float t;
  Vec3 normal;
  bool overlap;
  if (!SweepObbObb(box, d, _obb, tMax, t, normal, overlap)) return false;
  hit.Distance = t;
  hit.Normal = normal;
  if (overlap) {
    hit.Point = ClosestPointOnObb(box.Center, _obb);
    return true;
  }
  Obb moved = box;
  moved.Center += d * t;
  // The normal points towards the moving box, so its negation picks the feature that touches,
  // which is then clamped onto this box.
  hit.Point = ClosestPointOnObb(SupportCentre(moved, -normal), _obb);
  return true;
}

}  // namespace Engine
