/*
 * Answers ray, sphere and box casts against the colliders added to a runtime's world, and keeps
 * the list of collider pairs excused from contact. A cast checks its definition, packs it into a
 * Query and hands Run a lambda with the exact test. Run walks the colliders, drops those that the
 * mask, the trigger rule or the bounds exclude, and gathers either the nearest hit or the whole
 * list. Invalid input is logged and reported as no hit. The functions in namespace Physics forward
 * to the world of the current runtime.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

#include <cmath>

namespace Engine {

using Physics::RaycastHit;
namespace Geometry = Physics::Geometry;

// Fill sets every field but Expand, which stays zero for a ray and is set afterwards by the sphere
// and box casts.
struct PhysicsWorld::Query {
  Vec3 Origin;
  Vec3 Direction;
  Vec3 InvDirection;
  float MaxDistance;
  LayerMask Mask;
  bool QueryTriggers;
  Vec3 Expand{0};  // half size of the cast shape's bounds, for the broad phase
};

namespace {

// Brings the direction to unit length, so that the ray parameter is a world distance: (0, 0, 5)
// with max distance 10 becomes (0, 0, 1) and still reaches 10 units. An infinite max distance is
// accepted. The unit vector is written on success alone.
bool CheckRay(const char* what, const Vec3& origin, const Vec3& direction, float maxDistance, Vec3& unit) {
  if (!Math::IsFinite(origin)) {
    Log::Error("Physics.{}: non-finite origin; no hit", what);
    return false;
  }
  float len = Math::IsFinite(direction) ? glm::length(direction) : 0.0f;
  // The negated comparison also fails for NaN, and the second test catches a finite direction so
  // large that its length overflows to infinity.
  if (!(len > 1e-6f) || !std::isfinite(len)) {
    Log::Error("Physics.{}: direction must be finite and non-zero; no hit", what);
    return false;
  }
  if (std::isnan(maxDistance) || maxDistance < 0) {
    Log::Error("Physics.{}: max distance {} is negative or not a number; no hit", what, maxDistance);
    return false;
  }
  unit = direction / len;
  return true;
}

void Fill(PhysicsWorld::Query& q, const Vec3& origin, const Vec3& unit, float maxDistance, LayerMask mask,
          bool triggers) {
  q.Origin = origin;
  q.Direction = unit;
  // Worked out once per cast, because the bounds test of each collider reuses it.
  q.InvDirection = Geometry::SafeInverse(unit);
  q.MaxDistance = maxDistance;
  q.Mask = mask;
  q.QueryTriggers = triggers;
}

// Stable and allocation-free; the lists are short (one entry per collider hit).
void SortByDistance(std::vector<RaycastHit>& hits) {
  for (std::size_t i = 1; i < hits.size(); ++i) {
    RaycastHit h = hits[i];
    std::size_t j = i;
    // The strict comparison stops at an equal distance, so ties keep collider order: 3, 1, 3
    // becomes 1, 3, 3 with the first 3 still ahead of the last.
    for (; j > 0 && hits[j - 1].Distance > h.Distance; --j) hits[j] = hits[j - 1];
    hits[j] = h;
  }
}

bool MakeBox(const Physics::BoxCastDef& def, Geometry::Obb& box) {
  bool extentsOk =
      Math::IsFinite(def.HalfExtents) && def.HalfExtents.x >= 0 && def.HalfExtents.y >= 0 && def.HalfExtents.z >= 0;
  if (!extentsOk) {
    Log::Error("Physics.BoxCast: half extents must be finite and not negative; no hit");
    return false;
  }
  const Quat& q = def.Orientation;
  // The quaternion need not arrive normalised: x, y, z, w of 0, 0, 0, 2 has squared length 4 and
  // is divided by 2 into the identity. A length near zero has no direction to recover and is
  // refused.
  float len2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (!Math::IsFinite(q) || !(len2 > 1e-12f)) {
    Log::Error("Physics.BoxCast: orientation is not a rotation; no hit");
    return false;
  }
  Quat r = q / std::sqrt(len2);
  box.Center = def.Center;
  box.Axis[0] = r * Vec3(1, 0, 0);
  box.Axis[1] = r * Vec3(0, 1, 0);
  box.Axis[2] = r * Vec3(0, 0, 1);
  box.HalfExtents = def.HalfExtents;
  return true;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Runtime& runtime) : _runtime(&runtime) {
  // The handler captures this world, so its id is kept for the destructor to remove it.
  _stepHandler = runtime.AddPhaseHandler(
      FramePhase::FixedStep, [this] { OnStep.Raise(); }, 0);
}

PhysicsWorld::~PhysicsWorld() {
  _runtime->RemovePhaseHandler(_stepHandler);
  // Colliders can outlive the world; clearing the back pointer keeps them from reaching a
  // destroyed one.
  for (Collider* c : _colliders) c->_world = nullptr;
}

// A collider belongs to one world at a time, so it leaves its old world first. Adding it again to
// the same world does nothing, which keeps it from being listed twice. The stored index lets
// Remove find the slot without a search.
void PhysicsWorld::Add(Collider& collider) {
  if (collider._world == this) return;
  if (collider._world != nullptr) collider._world->Remove(collider);
  collider._world = this;
  collider._worldIndex = _colliders.size();
  _colliders.push_back(&collider);
}

void PhysicsWorld::Remove(Collider& collider) {
  if (collider._world != this) return;
  std::size_t index = collider._worldIndex;
  if (index < _colliders.size() && _colliders[index] == &collider) {
    // Order is kept (ties between hits go to the earlier collider), so later ones shift down.
    _colliders.erase(_colliders.begin() + static_cast<std::ptrdiff_t>(index));
    // Stored indices must match the slots again, or a later Remove would miss its collider. With
    // A, B, C at 0, 1, 2, removing A leaves B at 0 and C at 1.
    for (std::size_t i = index; i < _colliders.size(); ++i) _colliders[i]->_worldIndex = i;
  }
  collider._world = nullptr;
}

// With a list given, hits are appended in collider order and best and found stay untouched; with
// null, the nearest hit is kept. RefreshWorldShape has to come before the bounds are read, because
// they are cached with the world shape.
template <class Narrow>
void PhysicsWorld::Run(Query& q, Narrow narrow, std::vector<RaycastHit>* all, RaycastHit& best, bool& found) const {
  float limit = q.MaxDistance;
  for (Collider* c : _colliders) {
    if (!q.Mask.Contains(c->Layer())) continue;
    if (c->IsTrigger() && !q.QueryTriggers) continue;
    if (!c->RefreshWorldShape()) continue;
    // Growing the bounds by the shape's half size lets its centre be tested as a ray: 2 to 3 on an
    // axis becomes 1.5 to 3.5 for a sphere of radius 0.5. Near misses that pass here are left to
    // the exact test.
    Geometry::Aabb bounds{c->_bounds.Min - q.Expand, c->_bounds.Max + q.Expand};
    float t0, t1;
    if (!Geometry::RayAabb(q.Origin, q.InvDirection, bounds, limit, t0, t1)) continue;
    RaycastHit hit;
    if (!narrow(*c, limit, hit)) continue;
    hit.Collider = c;
    if (all != nullptr) {
      all->push_back(hit);
    } else if (!found || hit.Distance < best.Distance) {
      // An equal distance does not replace the hit held, so a tie goes to the collider registered
      // first.
      best = hit;
      found = true;
      // Shrinking the limit spares later work: after a hit at 4, bounds that begin at 6 are out of
      // reach. The list branch keeps the full limit, since farther hits count there too.
      limit = hit.Distance;
    }
  }
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Physics::RaycastDef& def) const {
  Vec3 unit;
  if (!CheckRay("Raycast", def.Origin, def.Direction, def.MaxDistance, unit)) return std::nullopt;
  Query q;
  Fill(q, def.Origin, unit, def.MaxDistance, def.LayerMask, def.QueryTriggers);
  RaycastHit best;
  bool found = false;
  Run(
      q, [&](const Collider& c, float tMax, RaycastHit& hit) { return c.CastRay(q.Origin, q.Direction, tMax, hit); },
      nullptr, best, found);
  if (!found) return std::nullopt;
  return best;
}

std::size_t PhysicsWorld::RaycastAll(const Physics::RaycastDef& def, std::vector<RaycastHit>& hits) const {
  // Cleared before the checks, so a rejected cast does not leave the caller with hits from an
  // earlier one.
  hits.clear();
  Vec3 unit;
  if (!CheckRay("RaycastAll", def.Origin, def.Direction, def.MaxDistance, unit)) return 0;
  Query q;
  Fill(q, def.Origin, unit, def.MaxDistance, def.LayerMask, def.QueryTriggers);
  RaycastHit unused;
  bool found = false;
  Run(
      q, [&](const Collider& c, float tMax, RaycastHit& hit) { return c.CastRay(q.Origin, q.Direction, tMax, hit); },
      &hits, unused, found);
  // Run delivers hits in collider order, so they are put nearest first here.
  SortByDistance(hits);
  return hits.size();
}

namespace {
// Zero is accepted. A negative radius would shrink the bounds in Run instead of growing them.
bool CheckRadius(const char* what, float radius) {
  if (!std::isfinite(radius) || radius < 0) {
    Log::Error("Physics.{}: radius {} must be finite and not negative; no hit", what, radius);
    return false;
  }
  return true;
}
}  // namespace

std::optional<RaycastHit> PhysicsWorld::SphereCast(const Physics::SphereCastDef& def) const {
  Vec3 unit;
  if (!CheckRay("SphereCast", def.Origin, def.Direction, def.MaxDistance, unit)) return std::nullopt;
  if (!CheckRadius("SphereCast", def.Radius)) return std::nullopt;
  Query q;
  Fill(q, def.Origin, unit, def.MaxDistance, def.LayerMask, def.QueryTriggers);
  q.Expand = Vec3(def.Radius);
  RaycastHit best;
  bool found = false;
  Run(
      q,
      [&](const Collider& c, float tMax, RaycastHit& hit) {
        return c.CastSphere(q.Origin, q.Direction, def.Radius, tMax, hit);
      },
      nullptr, best, found);
  if (!found) return std::nullopt;
  return best;
}

std::size_t PhysicsWorld::SphereCastAll(const Physics::SphereCastDef& def, std::vector<RaycastHit>& hits) const {
  hits.clear();
  Vec3 unit;
  if (!CheckRay("SphereCastAll", def.Origin, def.Direction, def.MaxDistance, unit)) return 0;
  if (!CheckRadius("SphereCastAll", def.Radius)) return 0;
  Query q;
  Fill(q, def.Origin, unit, def.MaxDistance, def.LayerMask, def.QueryTriggers);
  q.Expand = Vec3(def.Radius);
  RaycastHit unused;
  bool found = false;
  Run(
      q,
      [&](const Collider& c, float tMax, RaycastHit& hit) {
        return c.CastSphere(q.Origin, q.Direction, def.Radius, tMax, hit);
      },
      &hits, unused, found);
  SortByDistance(hits);
  return hits.size();
}

std::optional<RaycastHit> PhysicsWorld::BoxCast(const Physics::BoxCastDef& def) const {
  Vec3 unit;
  if (!CheckRay("BoxCast", def.Center, def.Direction, def.MaxDistance, unit)) return std::nullopt;
  Geometry::Obb box;
  if (!MakeBox(def, box)) return std::nullopt;
  Query q;
  Fill(q, def.Center, unit, def.MaxDistance, def.LayerMask, def.QueryTriggers);
  // The broad phase works along the world axes, so a turned box is wrapped in its bounds first: a
  // cube with half extents of 1, turned 45 degrees about y, needs about 1.41 on x and z. The exact
  // test still gets the turned box.
  Geometry::Aabb bounds = Geometry::BoundsOf(box);
  q.Expand = (bounds.Max - bounds.Min) * 0.5f;
  RaycastHit best;
  bool found = false;
  Run(
      q, [&](const Collider& c, float tMax, RaycastHit& hit) { return c.CastBox(box, q.Direction, tMax, hit); },
      nullptr, best, found);
  if (!found) return std::nullopt;
  return best;
}

// --- free functions over the current runtime -------------------------------------------------------

namespace {
bool IsPair(const std::pair<Ref<Collider>, Ref<Collider>>& p, const Collider& a, const Collider& b) {
  return (p.first == &a && p.second == &b) || (p.first == &b && p.second == &a);
}
}  // namespace

// The pair is erased whatever the flag says: ignoring it again then adds no duplicate, and the
// erase alone is what lifts an ignore.
void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) {
    Log::Error("Physics.IgnoreCollision: '{}' cannot be paired with itself", a.Name());
    return;
  }
  // Forget pairs whose colliders are gone, so the list stays as long as the live pairs.
  std::erase_if(_ignoredPairs, [&](const auto& p) { return !p.first || !p.second || IsPair(p, a, b); });
  if (ignore) _ignoredPairs.emplace_back(&a, &b);
}

// Being const, this skips pairs with a destroyed collider and leaves them for the next
// IgnoreCollision to erase.
bool PhysicsWorld::IsCollisionIgnored(const Collider& a, const Collider& b) const {
  for (const auto& p : _ignoredPairs)
    if (p.first && p.second && IsPair(p, a, b)) return true;
  return false;
}

std::size_t PhysicsWorld::IgnoredPairCount() const {
  std::size_t count = 0;
  for (const auto& p : _ignoredPairs)
    if (p.first && p.second) ++count;
  return count;
}

namespace Physics {

// The runtime is looked up on each call, so these functions follow a change of current runtime.
PhysicsWorld& World() {
  return Runtime::Current().Service<PhysicsWorld>();
}

void IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  World().IgnoreCollision(a, b, ignore);
}

std::optional<RaycastHit> Raycast(const RaycastDef& def) {
  return World().Raycast(def);
}
std::optional<RaycastHit> SphereCast(const SphereCastDef& def) {
  return World().SphereCast(def);
}
std::optional<RaycastHit> BoxCast(const BoxCastDef& def) {
  return World().BoxCast(def);
}

std::vector<RaycastHit> RaycastAll(const RaycastDef& def) {
  std::vector<RaycastHit> hits;
  World().RaycastAll(def, hits);
  return hits;
}
// Reuses the caller's vector and its capacity, which suits repeated casts better than the overload
// that returns a new one.
std::size_t RaycastAll(const RaycastDef& def, std::vector<RaycastHit>& hits) {
  return World().RaycastAll(def, hits);
}

std::vector<RaycastHit> SphereCastAll(const SphereCastDef& def) {
  std::vector<RaycastHit> hits;
  World().SphereCastAll(def, hits);
  return hits;
}
std::size_t SphereCastAll(const SphereCastDef& def, std::vector<RaycastHit>& hits) {
  return World().SphereCastAll(def, hits);
}

// The reference is to one world's member, so a subscription stays with that world when another
// runtime becomes current.
Callback<>& OnStep() {
  return World().OnStep;
}

}  // namespace Physics
}  // namespace Engine
