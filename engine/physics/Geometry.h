#pragma once
// Intersection and sweep primitives behind the physics queries, in world units. Directions passed
// to the sweep functions are unit length; distances are along them. The queries in Physics.h are
// the public way in; these are exposed for the colliders and for tests of the edge rules.
//
// Sweeps of a sphere or box report the first distance at which the moving shape touches the other
// one. "Overlap" (the shapes already touch at distance 0) is reported separately so the caller can
// apply its start-inside rule.

#include "engine/core/Math.h"

namespace Engine::Physics::Geometry {

struct Aabb {
  Vec3 Min{0};
  Vec3 Max{0};
};

// An oriented box: centre, orthonormal axes and half extents along them.
struct Obb {
  Vec3 Center{0};
  Vec3 Axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 HalfExtents{0.5f};
};

// Slab test of the ray o + t d against a box. `invDir` is 1/d per component (infinities allowed).
// On success [tEnter, tExit] is the part of the line inside the box, clipped to t <= tMax; tEnter
// is negative when the origin is inside.
[[nodiscard]] bool RayAabb(const Vec3& o, const Vec3& invDir, const Aabb& box, float tMax, float& tEnter, float& tExit);
[[nodiscard]] Vec3 SafeInverse(const Vec3& d);

// Entry distance of a ray into a sphere (any t; negative when the origin is inside). False when the
// line misses it or the sphere lies wholly behind the origin.
[[nodiscard]] bool RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r, float& tEnter);
// Entry distance of a ray, starting outside, into a capsule around segment a-b.
[[nodiscard]] bool RayCapsule(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, float r, float& t);
// Two-sided triangle test (any direction length); t along d, (u, v) the weights of b and c.
[[nodiscard]] bool RayTriangle(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, const Vec3& c, float& t,
                               float& u, float& v);
// Slab test against an oriented box; the entry face is given as axis index and sign.
[[nodiscard]] bool RayObb(const Vec3& o, const Vec3& d, const Obb& box, float& tEnter, float& tExit, int& axis,
                          float& sign);

// Closest points. The triangle version also gives the barycentric weights (of a, b, c).
[[nodiscard]] Vec3 ClosestPointOnObb(const Vec3& p, const Obb& box);
[[nodiscard]] Vec3 ClosestPointOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c, Vec3& weights);

// Sphere of radius r moving from o along unit d, up to tMax. On success t is the first contact
// (0 with overlap = true when it already touches at the start).
[[nodiscard]] bool SweepSphereSphere(const Vec3& o, const Vec3& d, float r, const Vec3& c, float radius, float tMax,
                                     float& t, bool& overlap);
[[nodiscard]] bool SweepSphereObb(const Vec3& o, const Vec3& d, float r, const Obb& box, float tMax, float& t,
                                  bool& overlap);
[[nodiscard]] bool SweepSphereTriangle(const Vec3& o, const Vec3& d, float r, const Vec3& a, const Vec3& b,
                                       const Vec3& c, float tMax, float& t, bool& overlap);

// Box moving along unit d, up to tMax, against a box or a triangle (separating-axis sweep). On
// success `normal` is the surface normal of the obstacle at the contact, facing the moving box.
[[nodiscard]] bool SweepObbObb(const Obb& moving, const Vec3& d, const Obb& box, float tMax, float& t, Vec3& normal,
                               bool& overlap);
[[nodiscard]] bool SweepObbTriangle(const Obb& moving, const Vec3& d, const Vec3& a, const Vec3& b, const Vec3& c,
                                    float tMax, float& t, Vec3& normal, bool& overlap);
// The point of `box` furthest along `direction`; where a face or edge is square to it, the
// middle of that face or edge (a stable contact point).
[[nodiscard]] Vec3 SupportCentre(const Obb& box, const Vec3& direction);

// World bounds of shapes.
[[nodiscard]] Aabb BoundsOf(const Obb& box);

}  // namespace Engine::Physics::Geometry
