/*
 * Keeps a sphere's local centre and radius, derives a cached world sphere from them, and tests
 * rays, moving spheres and moving boxes against it. Setters mark the shape dirty and the world
 * getters refresh it before reading. The casts read the cache directly, so the shape must have
 * been refreshed before they run. They expect a unit direction, which makes t a distance.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

using namespace Physics::Geometry;

void SphereCollider::SetCenter(const Vec3& center) {
  if (!Math::IsFinite(center)) {
    Log::Error("SphereCollider.SetCenter: non-finite centre ignored on '{}'", Name());
    return;
  }
  _center = center;
  MarkShapeDirty();
}

void SphereCollider::SetRadius(float radius) {
  if (!std::isfinite(radius) || radius < 0) {
    Log::Error("SphereCollider.SetRadius: radius {} must be finite and not negative; ignored on '{}'", radius, Name());
    return;
  }
  _radius = radius;
  MarkShapeDirty();
}

Vec3 SphereCollider::WorldCenter() const {
  RefreshWorldShape();
  return _worldCenter;
}

float SphereCollider::WorldRadius() const {
  RefreshWorldShape();
  return _worldRadius;
}

void SphereCollider::RebuildWorldShape(const Mat4& localToWorld) const {
  Vec3 s = glm::abs(GetTransform().LossyScale());
  _worldCenter = Vec3(localToWorld * Vec4(_center, 1.0f));
  // Scale (1, -3, 2) with radius 0.5 gives 1.5. The authored field is bound straight to the
  // member, past SetRadius, so the sign is dropped here as well.
  _worldRadius = std::abs(_radius) * std::max({s.x, s.y, s.z});
  _bounds = {_worldCenter - Vec3(_worldRadius), _worldCenter + Vec3(_worldRadius)};
  _degenerate = !Math::IsFinite(_worldCenter) || !std::isfinite(_worldRadius);
}

namespace {
Vec3 OutwardNormal(const Vec3& from, const Vec3& centre, const Vec3& fallback) {
  Vec3 n = from - centre;
  float len = glm::length(n);
  // When both points coincide there is no direction to normalise, and the fallback avoids a
  // division by zero.
  return len > 0 ? n / len : fallback;
}
}  // namespace

bool SphereCollider::CastRay(const Vec3& o, const Vec3& d, float tMax, Physics::RaycastHit& hit) const {
  float t;
  // A ray that starts inside the sphere ignores it (entry behind the origin).
  if (!RaySphere(o, d, _worldCenter, _worldRadius, t) || t < 0 || t > tMax) return false;
  // From the origin along +z, a unit sphere at z = 5 is met at t = 4, with the normal pointing
  // back along -z.
  hit.Distance = t;
  hit.Point = o + d * t;
  hit.Normal = OutwardNormal(hit.Point, _worldCenter, -d);
  return true;
}

bool SphereCollider::CastSphere(const Vec3& o, const Vec3& d, float r, float tMax, Physics::RaycastHit& hit) const {
  float t;
  bool overlap;
  if (!SweepSphereSphere(o, d, r, _worldCenter, _worldRadius, tMax, t, overlap)) return false;
  hit.Distance = t;
  if (overlap) {
    // The sphere's point closest to the cast's centre (the centre itself when inside).
    float dist = glm::length(o - _worldCenter);
    // At distance 1.5 from a unit sphere, the offset is scaled by 1 / 1.5 onto the surface.
    hit.Point = dist <= _worldRadius ? o : _worldCenter + (o - _worldCenter) * (_worldRadius / dist);
    hit.Normal = -d;
    return true;
  }
  // At contact the cast's centre is at o + d * t, and the line between the centres gives the
  // normal.
  hit.Normal = OutwardNormal(o + d * t, _worldCenter, -d);
  hit.Point = _worldCenter + hit.Normal * _worldRadius;
  return true;
}

bool SphereCollider::CastBox(const Obb& box, const Vec3& d, float tMax, Physics::RaycastHit& hit) const {
  // A box moving along d meets the sphere when the sphere, moving along -d, meets the still box.
  float t;
  bool overlap;
  if (!SweepSphereObb(_worldCenter, -d, _worldRadius, box, tMax, t, overlap)) return false;
  hit.Distance = t;
  if (overlap) {
    float dist = glm::length(box.Center - _worldCenter);
    hit.Point = dist <= _worldRadius ? box.Center : _worldCenter + (box.Center - _worldCenter) * (_worldRadius / dist);
    hit.Normal = -d;
    return true;
  }
  // The sweep moved the sphere, but the contact is wanted in the world, so the box is advanced by
  // the same t and its closest point gives the normal.
  Obb moved = box;
  moved.Center += d * t;
  hit.Normal = OutwardNormal(ClosestPointOnObb(_worldCenter, moved), _worldCenter, -d);
  hit.Point = _worldCenter + hit.Normal * _worldRadius;
  return true;
}

}  // namespace Engine
