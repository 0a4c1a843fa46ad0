/*
 * Computes ray, sweep and closest-point tests on boxes, spheres, capsules and triangles. A sphere
 * sweep becomes a ray from its centre against an obstacle grown by its radius, and the earliest
 * entry wins. Box sweeps use separating axes instead: the callers gather candidate axes and
 * FinishSweep feeds them to SatSweep. The bool tests write their outputs only when they return
 * true, and a sweep that starts in contact reports t = 0 with overlap set. Times count in
 * multiples of d, so they are distances only for a unit d.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::Physics::Geometry {

namespace {
constexpr float INF = std::numeric_limits<float>::infinity();
// Against a squared length, as in RayCapsule, this means a length of about 3e-5; RayObb and
// SatSweep compare it with a plain component.
constexpr float PARALLEL_EPSILON = 1e-9f;

float Dot(const Vec3& a, const Vec3& b) {
  return glm::dot(a, b);
}
float LengthSquared(const Vec3& v) {
  return glm::dot(v, v);
}

// Smallest root t >= 0 of |w + t d|^2 = r^2 where the line enters; the origin is outside.
bool EnteringRoot(float a, float b, float c, float& t) {
  if (a < PARALLEL_EPSILON) return false;
  float disc = b * b - 4 * a * c;
  if (disc < 0) return false;
  // Since a is positive, subtracting the root gives the earlier crossing. If that is behind the
  // origin the test fails and does not fall back to the exit.
  float root = (-b - std::sqrt(disc)) / (2 * a);
  if (root < 0) return false;
  t = root;
  return true;
}
}  // namespace

Vec3 SafeInverse(const Vec3& d) {
  // Negative zero also equals 0 and gives +INF, where dividing would give -INF.
  auto inv = [](float x) { return x == 0 ? INF : 1.0f / x; };
  return {inv(d.x), inv(d.y), inv(d.z)};
}

bool RayAabb(const Vec3& o, const Vec3& invDir, const Aabb& box, float tMax, float& tEnter, float& tExit) {
  // Branch-free slabs. A zero direction component gives an infinite inverse: outside that slab
  // both bounds are infinities of one sign and reject the box; exactly on a face 0 * inf is NaN,
  // which the selects below ignore (a comparison with NaN is false), so faces count as inside.
  float t0 = -INF, t1 = tMax;
  for (int i = 0; i < 3; ++i) {
    float a = (box.Min[i] - o[i]) * invDir[i];
    float b = (box.Max[i] - o[i]) * invDir[i];
    float lo = b < a ? b : a;
    float hi = b < a ? a : b;
    t0 = lo > t0 ? lo : t0;
    t1 = hi < t1 ? hi : t1;
  }
  // The exit started at tMax, so this also rejects a box beyond the range. A start inside passes
  // with a negative tEnter: from the centre of a box spanning -1 to 1, along x, it is -1.
  if (t0 > t1 || t1 < 0) return false;
  tEnter = t0;
  tExit = t1;
  return true;
}

bool RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r, float& tEnter) {
  Vec3 w = o - c;
  float a = Dot(d, d);
  if (a < PARALLEL_EPSILON) return false;
  float b = 2 * Dot(w, d);
  float cc = Dot(w, w) - r * r;
  float disc = b * b - 4 * a * cc;
  if (disc < 0) return false;
  float s = std::sqrt(disc);
  float t1 = (-b + s) / (2 * a);
  // Only a far crossing behind the origin is a miss, so a start inside returns a negative entry:
  // from the centre of a radius 2 sphere with unit d, t1 is 2 and tEnter is -2.
  if (t1 < 0) return false;
  tEnter = (-b - s) / (2 * a);
  return true;
}

// Takes the earliest entry into a cylinder side or either end sphere. The origin must lie outside
// the capsule; both sphere sweeps test for overlap before they call this.
bool RayCapsule(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, float r, float& t) {
  float best = INF;
  Vec3 m = b - a;
  float len2 = LengthSquared(m);
  // A shorter segment has no usable axis and is handled by its end spheres alone.
  if (len2 > PARALLEL_EPSILON) {
    Vec3 axis = m / std::sqrt(len2);
    Vec3 w = o - a;
    // Removing the part along the axis turns the cylinder into a circle. A ray parallel to the
    // axis leaves almost nothing, EnteringRoot declines, and the end spheres decide.
    Vec3 dPerp = d - Dot(d, axis) * axis;
    Vec3 wPerp = w - Dot(w, axis) * axis;
    float tc;
    if (EnteringRoot(Dot(dPerp, dPerp), 2 * Dot(wPerp, dPerp), Dot(wPerp, wPerp) - r * r, tc)) {
      float s = Dot(w + tc * d, axis);
      // Keeps side hits between the two ends; squaring s avoids another square root.
      if (s >= 0 && s * s <= len2) best = tc;
    }
  }
  for (const Vec3& end : {a, b}) {
    float ts;
    if (RaySphere(o, d, end, r, ts) && ts >= 0) best = std::min(best, ts);
  }
  if (best == INF) return false;
  t = best;
  return true;
}

bool RayTriangle(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, const Vec3& c, float& t, float& u,
                 float& v) {
  Vec3 e1 = b - a, e2 = c - a;
  Vec3 p = glm::cross(d, e2);
  float det = Dot(e1, p);
  // Relative to the edge and direction sizes, so tiny and huge meshes behave alike.
  float scale = std::sqrt(LengthSquared(e1) * LengthSquared(e2) * LengthSquared(d));
  // The sign of det is ignored, so both faces of the triangle can be hit.
  if (scale == 0 || std::fabs(det) <= 1e-7f * scale) return false;
  float inv = 1.0f / det;
  Vec3 s = o - a;
  float uu = Dot(s, p) * inv;
  if (uu < 0 || uu > 1) return false;
  Vec3 q = glm::cross(s, e1);
  float vv = Dot(d, q) * inv;
  if (vv < 0 || uu + vv > 1) return false;
  float tt = Dot(e2, q) * inv;
  if (tt < 0) return false;
  t = tt;
  // u and v are the weights of b and c, and a has 1 - u - v.
  u = uu;
  v = vv;
  return true;
}

bool RayObb(const Vec3& o, const Vec3& d, const Obb& box, float& tEnter, float& tExit, int& axis, float& sign) {
  Vec3 w = o - box.Center;
  float t0 = -INF, t1 = INF;
  int enterAxis = 0;
  float enterSign = 1;
  for (int i = 0; i < 3; ++i) {
    float oi = Dot(w, box.Axis[i]);
    float di = Dot(d, box.Axis[i]);
    float e = box.HalfExtents[i];
    if (std::fabs(di) < PARALLEL_EPSILON) {
      if (oi < -e || oi > e) return false;
      continue;
    }
    // For a half extent of 1, a start 5 before the centre and speed 1, a is 4 and b is 6, entered
    // through the -e face.
    float a = (-e - oi) / di;
    float b = (e - oi) / di;
    // Entering through the -e face when moving along +axis, the +e face otherwise.
    float faceSign = di > 0 ? -1.0f : 1.0f;
    if (a > b) std::swap(a, b);
    // The strict comparison gives a tie, such as a ray meeting an edge exactly, to the lower axis
    // index.
    if (a > t0) {
      t0 = a;
      enterAxis = i;
      enterSign = faceSign;
    }
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  // A start inside the box passes with a negative tEnter, which CastRay uses to ignore it.
  if (t1 < 0) return false;
  tEnter = t0;
  tExit = t1;
  axis = enterAxis;
  sign = enterSign;
  return true;
}

Vec3 ClosestPointOnObb(const Vec3& p, const Obb& box) {
  Vec3 w = p - box.Center;
  Vec3 q = box.Center;
  for (int i = 0; i < 3; ++i) {
    // A point inside the box is not changed by the clamp, so its distance is 0 and the overlap
    // tests accept it.
    float dist = std::clamp(Dot(w, box.Axis[i]), -box.HalfExtents[i], box.HalfExtents[i]);
    q += dist * box.Axis[i];
  }
  return q;
}

Vec3 ClosestPointOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c, Vec3& weights) {
  // Voronoi regions of the triangle, as in Ericson's Real-Time Collision Detection (5.1.5).
  Vec3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) {
    weights = {1, 0, 0};
    return a;
  }
  Vec3 bp = p - b;
  float d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) {
    weights = {0, 1, 0};
    return b;
  }
  // vc, vb and va are proportional to the weights of c, b and a; one at or below zero puts p on or
  // beyond the edge opposite that corner.
  float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) {
    // d1 - d3 equals the squared length of ab. With ab 4 long and p level with a point 1 along it,
    // d1 is 4, d3 is -12 and v is 0.25.
    float v = d1 / (d1 - d3);
    weights = {1 - v, v, 0};
    return a + v * ab;
  }
  Vec3 cp = p - c;
  float d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) {
    weights = {0, 0, 1};
    return c;
  }
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) {
    float w = d2 / (d2 - d6);
    weights = {1 - w, 0, w};
    return a + w * ac;
  }
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
    weights = {0, 1 - w, w};
    return b + w * (c - b);
  }
  float sum = va + vb + vc;
  if (sum == 0) {  // degenerate triangle whose points coincide
    weights = {1, 0, 0};
    return a;
  }
  float denom = 1.0f / sum;
  float v = vb * denom, w = vc * denom;
  weights = {1 - v - w, v, w};
  return a + ab * v + ac * w;
}

bool SweepSphereSphere(const Vec3& o, const Vec3& d, float r, const Vec3& c, float radius, float tMax, float& t,
                       bool& overlap) {
  float sum = r + radius;
  if (LengthSquared(o - c) <= sum * sum) {
    t = 0;
    overlap = true;
    return true;
  }
  float te;
  if (!RaySphere(o, d, c, sum, te) || te > tMax) return false;
  // Starts inside were handled above, so a negative entry here can only be rounding.
  t = std::max(te, 0.0f);
  overlap = false;
  return true;
}

bool SweepSphereObb(const Vec3& o, const Vec3& d, float r, const Obb& box, float tMax, float& t, bool& overlap) {
  if (LengthSquared(o - ClosestPointOnObb(o, box)) <= r * r) {
    t = 0;
    overlap = true;
    return true;
  }
  // In the box's frame, the rounded box (box grown by r) is the union of the box grown along one
  // axis at a time and the twelve edge capsules; the first entry into any of them is the contact.
  Vec3 w = o - box.Center;
  // The axes are orthonormal, so lengths survive the change of frame and t needs no conversion
  // back.
  Vec3 lo{Dot(w, box.Axis[0]), Dot(w, box.Axis[1]), Dot(w, box.Axis[2])};
  Vec3 ld{Dot(d, box.Axis[0]), Dot(d, box.Axis[1]), Dot(d, box.Axis[2])};
  Vec3 inv = SafeInverse(ld);
  const Vec3& e = box.HalfExtents;
  float best = INF;
  for (int i = 0; i < 3; ++i) {
    Vec3 grown = e;
    grown[i] += r;
    float t0, t1;
    if (RayAabb(lo, inv, {-grown, grown}, tMax, t0, t1) && t0 >= 0) best = std::min(best, t0);
  }
  for (int i = 0; i < 3; ++i) {
    // i is the direction of the edge; the signs on j and k choose one of the four edges that run
    // along it.
    int j = (i + 1) % 3, k = (i + 2) % 3;
    for (float sj : {-1.0f, 1.0f}) {
      for (float sk : {-1.0f, 1.0f}) {
        Vec3 a(0), b(0);
        a[i] = -e[i];
        b[i] = e[i];
        a[j] = b[j] = sj * e[j];
        a[k] = b[k] = sk * e[k];
        float tc;
        if (RayCapsule(lo, ld, a, b, r, tc)) best = std::min(best, tc);
      }
    }
  }
  if (best > tMax) return false;
  t = best;
  overlap = false;
  return true;
}

bool SweepSphereTriangle(const Vec3& o, const Vec3& d, float r, const Vec3& a, const Vec3& b, const Vec3& c, float tMax,
                         float& t, bool& overlap) {
  Vec3 weights;
  if (LengthSquared(o - ClosestPointOnTriangle(o, a, b, c, weights)) <= r * r) {
    t = 0;
    overlap = true;
    return true;
  }
  // The triangle grown by r: its face moved out by r on both sides, and capsules on its edges.
  float best = INF;
  Vec3 n = glm::cross(b - a, c - a);
  float n2 = LengthSquared(n);
  // A triangle with no area has no normal, so its edge capsules alone represent it.
  if (n2 > 0) {
    n /= std::sqrt(n2);
    // Testing both offset faces saves working out which side the sphere comes from; the nearer one
    // is entered first.
    for (float side : {-1.0f, 1.0f}) {
      Vec3 off = n * (side * r);
      float tt, u, v;
      if (RayTriangle(o, d, a + off, b + off, c + off, tt, u, v)) best = std::min(best, tt);
    }
  }
  const Vec3* corners[3] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    float tc;
    if (RayCapsule(o, d, *corners[i], *corners[(i + 1) % 3], r, tc)) best = std::min(best, tc);
  }
  if (best > tMax) return false;
  t = best;
  overlap = false;
  return true;
}

namespace {

// Separating-axis sweep: the moving convex shape touches the fixed one first at the latest entry
// time over all candidate axes, provided it is not after the earliest exit time.
struct SatSweep {
  Vec3 Direction;
  float TMax;
  float Enter = -INF;
  float Exit = INF;
  Vec3 EnterAxis{0};
  bool Separated = false;

  // [a0, a1] the moving shape's projection at t = 0, [b0, b1] the obstacle's, on unit axis l.
  void Axis(const Vec3& l, float a0, float a1, float b0, float b1) {
    if (Separated) return;
    float v = Dot(Direction, l);
    // Motion across the axis cannot change the gap on it, so a gap now is a gap for the whole
    // sweep.
    if (std::fabs(v) < PARALLEL_EPSILON) {
      if (a1 < b0 || a0 > b1) Separated = true;
      return;
    }
    float tIn, tOut;
    Vec3 facing;
    if (v > 0) {
      // Moving [0, 1] towards [5, 6] at speed 1 gives tIn = 4 and tOut = 6. The facing axis points
      // back at the moving shape and becomes the hit normal.
      tIn = (b0 - a1) / v;
      tOut = (b1 - a0) / v;
      facing = -l;
    } else {
      tIn = (b1 - a0) / v;
      tOut = (b0 - a1) / v;
      facing = l;
    }
    // A tie keeps the earlier axis. Both callers list face axes before edge cross products, so a
    // flat contact reports a face normal.
    if (tIn > Enter) {
      Enter = tIn;
      EnterAxis = facing;
    }
    Exit = std::min(Exit, tOut);
    // An exit before 0 means the shapes are already moving apart on this axis.
    if (Enter > Exit || Exit < 0 || Enter > TMax) Separated = true;
  }
};

void ProjectObb(const Obb& box, const Vec3& l, float& lo, float& hi) {
  float c = Dot(box.Center, l);
  // The half width on l is the sum of the half extents, each scaled by how far its axis leans
  // along l.
  float r = box.HalfExtents.x * std::fabs(Dot(box.Axis[0], l)) + box.HalfExtents.y * std::fabs(Dot(box.Axis[1], l)) +
            box.HalfExtents.z * std::fabs(Dot(box.Axis[2], l));
  lo = c - r;
  hi = c + r;
}

bool UnitAxis(const Vec3& raw, Vec3& out) {
  float len2 = LengthSquared(raw);
  // Nearly parallel edges give a cross product close to zero, whose direction would be mostly
  // rounding noise.
  if (len2 < 1e-10f) return false;
  out = raw / std::sqrt(len2);
  return true;
}

// The obstacle is passed in as a projection function, so boxes and triangles share this loop,
// which stops at the first separating axis.
template <class ProjectObstacle>
bool FinishSweep(SatSweep& sat, const Obb& moving, const Vec3* axes, int count, ProjectObstacle project, float& t,
                 Vec3& normal, bool& overlap) {
  for (int i = 0; i < count && !sat.Separated; ++i) {
    float a0, a1, b0, b1;
    ProjectObb(moving, axes[i], a0, a1);
    project(axes[i], b0, b1);
    sat.Axis(axes[i], a0, a1, b0, b1);
  }
  if (sat.Separated) return false;
  // No axis separated the shapes and the latest entry is not in the future, so they overlap at the
  // start.
  if (sat.Enter <= 0) {
    t = 0;
    overlap = true;
    normal = -sat.Direction;
    return true;
  }
  t = sat.Enter;
  overlap = false;
  normal = sat.EnterAxis;
  return true;
}

}  // namespace

bool SweepObbObb(const Obb& moving, const Vec3& d, const Obb& box, float tMax, float& t, Vec3& normal, bool& overlap) {
  // Room for 3 + 3 face axes and 9 edge pairs. A pair refused by UnitAxis does not advance count,
  // so its slot is reused.
  Vec3 axes[15];
  int count = 0;
  for (int i = 0; i < 3; ++i) axes[count++] = moving.Axis[i];
  for (int i = 0; i < 3; ++i) axes[count++] = box.Axis[i];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (UnitAxis(glm::cross(moving.Axis[i], box.Axis[j]), axes[count])) ++count;
  SatSweep sat{d, tMax};
  return FinishSweep(
      sat, moving, axes, count, [&](const Vec3& l, float& lo, float& hi) { ProjectObb(box, l, lo, hi); }, t, normal,
      overlap);
}

bool SweepObbTriangle(const Obb& moving, const Vec3& d, const Vec3& a, const Vec3& b, const Vec3& c, float tMax,
                      float& t, Vec3& normal, bool& overlap) {
  // One triangle normal, 3 box axes and 9 edge pairs; the normal goes first and so wins ties.
  Vec3 axes[13];
  int count = 0;
  if (UnitAxis(glm::cross(b - a, c - a), axes[count])) ++count;
  for (int i = 0; i < 3; ++i) axes[count++] = moving.Axis[i];
  const Vec3 edges[3] = {b - a, c - b, a - c};
  for (int i = 0; i < 3; ++i)
    for (const Vec3& edge : edges)
      if (UnitAxis(glm::cross(moving.Axis[i], edge), axes[count])) ++count;
  SatSweep sat{d, tMax};
  return FinishSweep(
      sat, moving, axes, count,
      [&](const Vec3& l, float& lo, float& hi) {
        float pa = Dot(a, l), pb = Dot(b, l), pc = Dot(c, l);
        lo = std::min({pa, pb, pc});
        hi = std::max({pa, pb, pc});
      },
      t, normal, overlap);
}

Vec3 SupportCentre(const Obb& box, const Vec3& direction) {
  Vec3 p = box.Center;
  for (int i = 0; i < 3; ++i) {
    float s = Dot(box.Axis[i], direction);
    // An axis almost square to the direction is skipped, so the result is the centre of the
    // touching face or edge, not an arbitrary corner. Straight down on an upright box, only the
    // vertical axis counts and the bottom face's centre comes back.
    if (std::fabs(s) > 1e-4f) p += (s > 0 ? 1.0f : -1.0f) * box.HalfExtents[i] * box.Axis[i];
  }
  return p;
}

Aabb BoundsOf(const Obb& box) {
  Vec3 ext(0);
  // Absolute components add up to the tightest axis-aligned fit: half extents of 1 turned 45
  // degrees about z reach 0.707 + 0.707 = 1.414 in x.
  for (int i = 0; i < 3; ++i) ext += glm::abs(box.Axis[i]) * box.HalfExtents[i];
  return {box.Center - ext, box.Center + ext};
}

}  // namespace Engine::Physics::Geometry
