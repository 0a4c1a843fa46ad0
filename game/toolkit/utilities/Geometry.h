#pragma once
// Ground-plane and 3D distances, point-in-shape tests, projection onto a line and clamping to a box.
// "Ground plane" is x and z (y ignored), "3D" is all three components; distances are Euclidean in
// single precision.
//
// Edge rules: IsDistanceLess compares squares, so equal distances count only with includeEquals;
// IsPointInQuad tests against each corner's coordinates, not the quad's edges (strict); the circle
// test is a closed ring; the triangle test is open on the edge opposite `a`.

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace DarirUreDuvideder::Utilities::Geometry {

// (value.x, 0, value.z).
[[nodiscard]] inline Engine::Vec3 XZ(const Engine::Vec3& value) {
  return {value.x, 0.0f, value.z};
}

// Squared distance of a and b, on the ground plane with ignoreY, else in 3D.
[[nodiscard]] inline float SquaredDistance(const Engine::Vec3& a, const Engine::Vec3& b, bool ignoreY) {
  const float dx = a.x - b.x;
  const float dy = ignoreY ? 0.0f : a.y - b.y;
  const float dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}
[[nodiscard]] float Distance(const Engine::Vec3& a, const Engine::Vec3& b, bool ignoreY);

// Ground-plane distance between two world positions.
[[nodiscard]] float GetDistance2D(const Engine::Vec3& pos1, const Engine::Vec3& pos2);
[[nodiscard]] inline float GetDistance2D(const Engine::Transform& t1, const Engine::Transform& t2) {
  return GetDistance2D(t1.Position(), t2.Position());
}
// Squared 3D distance below distance² (or equal to it with includeEquals); no square root.
[[nodiscard]] bool IsDistanceLess(const Engine::Vec3& pos1, const Engine::Vec3& pos2, float distance,
                                  bool includeEquals = false);
// The same on the ground plane.
[[nodiscard]] bool IsDistanceLess2D(const Engine::Vec3& pos1, const Engine::Vec3& pos2, float distance,
                                    bool includeEquals = false);
// Strictly right of both left corners, left of both right corners, below both top corners and
// above both bottom corners (in z).
[[nodiscard]] bool IsPointInQuad(const Engine::Vec3& topLeft, const Engine::Vec3& topRight,
                                 const Engine::Vec3& bottomLeft, const Engine::Vec3& bottomRight,
                                 const Engine::Vec3& pos);
// minRadius² <= squared ground-plane distance of pos1 and pos2 <= maxRadius².
[[nodiscard]] bool IsPointInCircle(const Engine::Vec3& pos1, float minRadius, float maxRadius,
                                   const Engine::Vec3& pos2);
// Barycentric test in 3D: u >= 0, v >= 0 and u + v < 1 (u along c − a, v along b − a). A
// degenerate triangle contains nothing.
[[nodiscard]] bool IsPointInTriangle(const Engine::Vec3& pos, const Engine::Vec3& a, const Engine::Vec3& b,
                                     const Engine::Vec3& c);

// `point` projected onto the infinite line through pos0 and pos1 (not limited to the segment);
// pos0 when the two points (nearly) coincide.
[[nodiscard]] Engine::Vec3 GetPositionBetweenTwoPoints(const Engine::Vec3& pos0, const Engine::Vec3& pos1,
                                                       const Engine::Vec3& point);
// Each component clamped between the same components of `first` and `second`, in either order.
[[nodiscard]] Engine::Vec3 Clamp(const Engine::Vec3& pos, const Engine::Vec3& first, const Engine::Vec3& second);

}  // namespace DarirUreDuvideder::Utilities::Geometry
