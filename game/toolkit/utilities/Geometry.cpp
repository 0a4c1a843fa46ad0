/*
 * Answers distance, containment, projection and clamping questions about points, keeping no state
 * between calls. The distance and ring functions build on SquaredDistance from the header, whose
 * flag drops y; their yes-or-no forms compare squares and need no square root. The quad test reads
 * x and z alone, while the triangle, projection and clamp use all three components.
 */
#include "game/toolkit/utilities/Geometry.h"

#include <algorithm>
#include <cmath>

namespace DarirUreDuvideder::Utilities::Geometry {

namespace {
constexpr float MIN_DIRECTION_LENGTH = 0.00001f;
}  // namespace

float Distance(const Engine::Vec3& a, const Engine::Vec3& b, bool ignoreY) {
  return std::sqrt(SquaredDistance(a, b, ignoreY));
}

float GetDistance2D(const Engine::Vec3& pos1, const Engine::Vec3& pos2) {
  return std::sqrt(SquaredDistance(pos1, pos2, true));
}

bool IsDistanceLess(const Engine::Vec3& pos1, const Engine::Vec3& pos2, float distance, bool includeEquals) {
  const float d2 = SquaredDistance(pos1, pos2, false);
  const float limit = distance * distance;
  return d2 < limit || (includeEquals && d2 == limit);
}

bool IsDistanceLess2D(const Engine::Vec3& pos1, const Engine::Vec3& pos2, float distance, bool includeEquals) {
  const float d2 = SquaredDistance(pos1, pos2, true);
  const float limit = distance * distance;
  return d2 < limit || (includeEquals && d2 == limit);
}

// With slanted sides the inner limits win: left corners at x 0 and 2 and right corners at 10 and 8
// accept only x between 2 and 8.
bool IsPointInQuad(const Engine::Vec3& topLeft, const Engine::Vec3& topRight, const Engine::Vec3& bottomLeft,
                   const Engine::Vec3& bottomRight, const Engine::Vec3& pos) {
  return pos.x > topLeft.x && pos.x > bottomLeft.x && pos.x < topRight.x && pos.x < bottomRight.x &&
         pos.z < topLeft.z && pos.z < topRight.z && pos.z > bottomLeft.z && pos.z > bottomRight.z;
}

bool IsPointInCircle(const Engine::Vec3& pos1, float minRadius, float maxRadius, const Engine::Vec3& pos2) {
  const float d2 = SquaredDistance(pos1, pos2, true);
  return d2 >= minRadius * minRadius && d2 <= maxRadius * maxRadius;
}

bool IsPointInTriangle(const Engine::Vec3& pos, const Engine::Vec3& a, const Engine::Vec3& b, const Engine::Vec3& c) {
  const Engine::Vec3 p = c - a;
  const Engine::Vec3 q = b - a;
  // Solves w = u * p + v * q from dot products. Any offset of pos along the triangle's normal
  // cancels out, so a point above the triangle counts as inside: a (0,0,0), b (4,0,0), c (0,0,4)
  // and pos (1,5,1) give u = v = 0.25.
  const Engine::Vec3 w = pos - a;
  const float pp = glm::dot(p, p);
  const float pq = glm::dot(p, q);
  const float pw = glm::dot(p, w);
  const float qq = glm::dot(q, q);
  const float qw = glm::dot(q, w);
  const float denominator = pp * qq - pq * pq;
  // Collinear or coincident corners enclose nothing (and would divide by zero).
  if (denominator == 0.0f) return false;
  const float k = 1.0f / denominator;
  const float u = (qq * pw - pq * qw) * k;
  const float v = (pp * qw - pq * pw) * k;
  if (u < 0) return false;
  if (v < 0) return false;
  return u + v < 1;
}

Engine::Vec3 GetPositionBetweenTwoPoints(const Engine::Vec3& pos0, const Engine::Vec3& pos1,
                                         const Engine::Vec3& point) {
  const Engine::Vec3 delta = pos1 - pos0;
  const float length = glm::length(delta);
  // A zero direction makes the sum below collapse to pos0 instead of dividing by a vanishing
  // length.
  const Engine::Vec3 dir = length > MIN_DIRECTION_LENGTH ? delta / length : Engine::Vec3(0.0f);
  // With a unit direction the dot product is the signed distance along the line: from (0,0,0)
  // towards (10,0,0), the point (12,3,0) lands on (12,0,0).
  return pos0 + dir * glm::dot(point - pos0, dir);
}

Engine::Vec3 Clamp(const Engine::Vec3& pos, const Engine::Vec3& first, const Engine::Vec3& second) {
  Engine::Vec3 out;
  for (int i = 0; i < 3; ++i) {
    // Sorted per axis, so the two points may be any opposite corners of the box.
    const float low = std::min(first[i], second[i]);
    const float high = std::max(first[i], second[i]);
    out[i] = std::min(std::max(pos[i], low), high);
  }
  return out;
}

}  // namespace DarirUreDuvideder::Utilities::Geometry
