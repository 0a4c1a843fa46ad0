/*
 * Answers ray, sphere and box casts against a triangle mesh placed in the world. SetMesh or
 * PrepareShape fills the tree in local space, and RebuildWorldShape then derives the matrices and
 * world bounds that the casts read, so it must run after either of them or a transform change.
 * Rays are taken into local space and tested there. Sphere and box sweeps use the tree only to
 * pick candidates, whose corners WorldTriangle takes to world space, since a scaled sphere would
 * no longer be a sphere.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

using namespace Physics::Geometry;

bool MeshCollider::SetMesh(std::shared_ptr<Mesh> mesh) {
  if (mesh == nullptr) {
    _mesh.reset();
    _bvh.Clear();
    _builtFrom = nullptr;
    MarkShapeDirty();
    return true;
  }
  // Built aside because Build clears its target first; a failure here leaves the current tree and
  // mesh untouched.
  Physics::MeshBvh fresh;
  std::string error;
  if (!fresh.Build(*mesh, error)) {
    Log::Error("MeshCollider.SetMesh: {} on '{}'; the previous mesh is kept", error, Name());
    return false;
  }
  _bvh = std::move(fresh);
  _mesh = std::move(mesh);
  _builtFrom = _mesh.get();
  MarkShapeDirty();
  return true;
}

bool MeshCollider::RefreshMesh() {
  // If the edited mesh is rejected, the triangles from before the edit stay in use; with no mesh
  // this clears the tree and returns true.
  return SetMesh(_mesh);
}

void MeshCollider::PrepareShape() {
  if (_mesh == nullptr) {
    _bvh.Clear();
    _builtFrom = nullptr;
    return;
  }
  // Only the pointer is compared, so in-place edits go unnoticed here. A mesh that failed to build
  // is remembered too, which keeps its error from being logged on every call.
  if (_mesh.get() == _builtFrom) return;
  // An authored mesh arrives through the field, not SetMesh: build (and judge) it now.
  _builtFrom = _mesh.get();
  std::string error;
  if (!_bvh.Build(*_mesh, error)) Log::Error("MeshCollider on '{}': {}; it will not be hit", Name(), error);
}

void MeshCollider::RebuildWorldShape(const Mat4& localToWorld) const {
  _localToWorld = localToWorld;
  glm::mat3 m3(localToWorld);
  float det = glm::determinant(m3);
  // A flattened or non-finite transform has no usable inverse, and an empty tree has no root for
  // Bounds() to read. The limit applies to volume scale: a uniform scale of 0.001 gives 1e-9 and
  // passes.
  _degenerate = _bvh.Empty() || !std::isfinite(det) || std::fabs(det) < 1e-12f;
  if (_degenerate) {
    _bounds = {Vec3(0), Vec3(0)};
    return;
  }
  _worldToLocal = glm::inverse(localToWorld);
  // The inverse transpose keeps normals square to the surface under uneven scale. With scale (2,
  // 1, 1), tangent (1, -1, 0) becomes (2, -1, 0) and normal (1, 1, 0) becomes (0.5, 1, 0); their
  // dot product is still 0.
  _normalMatrix = glm::transpose(glm::inverse(m3));
  const Aabb& local = _bvh.Bounds();
  Vec3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
  // Rotation can make any corner the extreme one, so all eight are transformed. The result
  // encloses the mesh but may be looser than its exact bounds.
  for (int i = 0; i < 8; ++i) {
    Vec3 corner((i & 1) ? local.Max.x : local.Min.x, (i & 2) ? local.Max.y : local.Min.y,
                (i & 4) ? local.Max.z : local.Min.z);
    Vec3 w(localToWorld * Vec4(corner, 1.0f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  _bounds = {lo, hi};
}

void MeshCollider::WorldTriangle(std::size_t slot, Vec3& a, Vec3& b, Vec3& c) const {
  const auto& tri = _bvh.TriangleAt(slot);
  a = Vec3(_localToWorld * Vec4(tri.A, 1.0f));
  b = Vec3(_localToWorld * Vec4(tri.B, 1.0f));
  c = Vec3(_localToWorld * Vec4(tri.C, 1.0f));
}

void MeshCollider::FillMeshHit(std::size_t slot, const Vec3& weights, Physics::RaycastHit& hit) const {
  const auto& tri = _bvh.TriangleAt(slot);
  hit.TextureCoord = tri.UvA * weights.x + tri.UvB * weights.y + tri.UvC * weights.z;
  hit.TriangleIndex = tri.Index;
}

bool MeshCollider::CastRay(const Vec3& o, const Vec3& d, float tMax, Physics::RaycastHit& hit) const {
  // In local space the ray's parameter is still the world distance, since the local direction is
  // the world one mapped by the same affine transform.
  Vec3 lo(_worldToLocal * Vec4(o, 1.0f));
  // The zero w drops the translation, and the result must not be normalised: at scale 2 its length
  // is 0.5, so t = 10 covers 5 local units, which is 10 in the world.
  Vec3 ld(_worldToLocal * Vec4(d, 0.0f));
  float t, u, v;
  std::size_t slot = 0;
  if (!_bvh.Raycast(lo, ld, tMax, t, slot, u, v)) return false;
  const auto& tri = _bvh.TriangleAt(slot);
  Vec3 n = _normalMatrix * glm::cross(tri.B - tri.A, tri.C - tri.A);
  float len = glm::length(n);
  // A triangle without area has no normal direction, so the ray's reverse stands in and avoids a
  // division by zero.
  n = len > 0 ? n / len : -d;
  if (glm::dot(n, d) > 0) n = -n;
  hit.Distance = t;
  hit.Point = o + d * t;
  hit.Normal = n;
  FillMeshHit(slot, {1 - u - v, u, v}, hit);
  return true;
}

// Runs `sweep` on each candidate triangle with the best distance so far as its limit. The outputs
// are written only when something is hit.
template <class Sweep>
bool MeshCollider::SweepTriangles(const Vec3& o, const Vec3& d, const Vec3& extent, float tMax, Sweep sweep, float& t,
                                  std::size_t& slot, bool& overlap) const {
  // Only the stretch of the path that crosses the (grown) bounds can touch a triangle; its swept
  // box, taken into local space, selects the candidates from the hierarchy.
  float t0, t1;
  if (!RayAabb(o, SafeInverse(d), {_bounds.Min - extent, _bounds.Max + extent}, tMax, t0, t1)) return false;
  // The entry is negative when the path starts inside the grown bounds; clamping keeps space
  // behind the start out of the candidate box.
  t0 = std::max(t0, 0.0f);
  Vec3 p0 = o + d * t0, p1 = o + d * t1;
  // With extent 0.5, a path from x = 2 to x = 6 covers 1.5 to 6.5.
  Vec3 wMin = glm::min(p0, p1) - extent, wMax = glm::max(p0, p1) + extent;
  Vec3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
  for (int i = 0; i < 8; ++i) {
    Vec3 corner((i & 1) ? wMax.x : wMin.x, (i & 2) ? wMax.y : wMin.y, (i & 4) ? wMax.z : wMin.z);
    Vec3 l(_worldToLocal * Vec4(corner, 1.0f));
    lo = glm::min(lo, l);
    hi = glm::max(hi, l);
  }
  float best = tMax;
  bool found = false;
  _bvh.Query({lo, hi}, [&](std::size_t s) {
    Vec3 a, b, c;
    WorldTriangle(s, a, b, c);
    float tt;
    bool ov;
    // The first contact may equal tMax; after that only a strictly nearer one replaces it.
    if (sweep(a, b, c, best, tt, ov) && (!found || tt < best)) {
      best = tt;
      slot = s;
      overlap = ov;
      found = true;
      if (ov) return false;  // nothing comes before distance 0
    }
    return true;
  });
  if (found) t = best;
  return found;
}

bool MeshCollider::CastSphere(const Vec3& o, const Vec3& d, float r, float tMax, Physics::RaycastHit& hit) const {
  float t;
  std::size_t slot = 0;
  bool overlap = false;
  auto sweep = [&](const Vec3& a, const Vec3& b, const Vec3& c, float limit, float& tt, bool& ov) {
    return SweepSphereTriangle(o, d, r, a, b, c, limit, tt, ov);
  };
  if (!SweepTriangles(o, d, Vec3(r), tMax, sweep, t, slot, overlap)) return false;
  Vec3 a, b, c, weights;
  WorldTriangle(slot, a, b, c);
  Vec3 centre = o + d * t;
  hit.Distance = t;
  hit.Point = ClosestPointOnTriangle(centre, a, b, c, weights);
  Vec3 n = centre - hit.Point;
  float len = glm::length(n);
  // An overlapping start has no meaningful contact direction, and a centre lying on the triangle
  // would divide by zero.
  hit.Normal = overlap || len == 0 ? -d : n / len;
  FillMeshHit(slot, weights, hit);
  return true;
}

bool MeshCollider::CastBox(const Obb& box, const Vec3& d, float tMax, Physics::RaycastHit& hit) const {
  Aabb bb = BoundsOf(box);
  // Half the size of the box's world-aligned bounds, so its rotation is covered: a cube of half
  // extent 1 turned 45 degrees about z needs about 1.41 in x and y.
  Vec3 extent = (bb.Max - bb.Min) * 0.5f;
  float t;
  std::size_t slot = 0;
  bool overlap = false;
  Vec3 normal(0);
  auto sweep = [&](const Vec3& a, const Vec3& b, const Vec3& c, float limit, float& tt, bool& ov) {
    Vec3 n;
    if (!SweepObbTriangle(box, d, a, b, c, limit, tt, n, ov)) return false;
    normal = n;
    return true;
  };
  // The sweep lambda's normal belongs to the last accepted candidate only when it was the best,
  // so the contact is recomputed for the winning triangle below.
  if (!SweepTriangles(box.Center, d, extent, tMax, sweep, t, slot, overlap)) return false;
  Vec3 a, b, c, weights;
  WorldTriangle(slot, a, b, c);
  bool ov;
  float tt;
  if (!SweepObbTriangle(box, d, a, b, c, tMax, tt, normal, ov)) normal = -d;
  hit.Distance = t;
  hit.Normal = normal;
  Obb moved = box;
  moved.Center += d * t;
  // The normal faces the moving box, so its reverse picks the box's leading face, edge or corner
  // at the moment of contact. Projecting that onto the triangle keeps the reported point on the
  // mesh.
  Vec3 probe = overlap ? box.Center : SupportCentre(moved, -normal);
  hit.Point = ClosestPointOnTriangle(probe, a, b, c, weights);
  FillMeshHit(slot, weights, hit);
  return true;
}

}  // namespace Engine
