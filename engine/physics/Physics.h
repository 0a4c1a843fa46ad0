#pragma once
// Physics queries: box, sphere and triangle-mesh colliders, and ray, sphere and box casts against
// them, plus the per-step callback of the fixed physics step. There are no rigid-body dynamics;
// pairs marked with IgnoreCollision are kept for a contact pass and never affect casts.
//
// Who owns what: colliders are components owned by their scene objects. Each runtime has one
// PhysicsWorld service (runtime.Service<PhysicsWorld>()) that lists the active and enabled
// colliders; a collider joins it on activation and leaves on deactivation, so a query never walks
// the scene and never sees disabled colliders or inactive objects. The free functions below query
// the current runtime's world.
//
// Query rules, the same for every cast kind:
//   - Always against the current transforms (scale included): moving an object and casting in the
//     same frame sees the new pose.
//   - Direction must be non-zero and finite (it is normalised); MaxDistance is in world units,
//     >= 0, infinity allowed (the default); a hit at exactly MaxDistance counts. LayerMask selects
//     colliders by their object's layer; the default is every layer but "Ignore Raycast".
//   - Triggers are hit by default; QueryTriggers = false skips them.
//   - Starting inside: a ray cast ignores a box or sphere collider whose volume contains the
//     origin (so a ray from inside a volume finds what lies beyond it). Mesh colliders are
//     two-sided surfaces with no inside: a ray from within a closed mesh hits its far wall. Sphere
//     and box casts that already overlap a collider at the start report it at Distance 0, with
//     Normal = -Direction and Point the collider's point closest to the cast's centre.
//   - Bad input (non-finite values, zero direction, negative distance, radius or extents) logs one
//     error and returns no hit.
//   - Normals face the caster. Mesh hits carry the interpolated texture coordinate of the mesh's
//     UVs ((0, 0) when the mesh has none) and the triangle index.
//
// Hits hold a plain Collider pointer: valid for the rest of the frame (destroyed objects are freed
// at its end). Keep a Ref<Collider> to hold on to one longer. Queries do not allocate, except the
// SphereCastAll / RaycastAll overloads that return a new vector.
//
// Definitions use designated initialisers, in declaration order:
//   Physics::Raycast({.Origin = o, .Direction = d, .MaxDistance = 100, .LayerMask = mask});
//   Physics::SphereCast({.Origin = o, .Radius = 0.5f, .Direction = down, .MaxDistance = 100});
//   Physics::BoxCast({.Center = c, .HalfExtents = e, .Direction = d, .Orientation = q});

#include "engine/core/Callback.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

namespace Engine {

class PhysicsWorld;
class Collider;

namespace Physics {

inline constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

struct RaycastDef {
  Vec3 Origin{0};
  Vec3 Direction{0, 0, 1};
  float MaxDistance = INFINITE_DISTANCE;
  Engine::LayerMask LayerMask{};
  bool QueryTriggers = true;
};

struct SphereCastDef {
  Vec3 Origin{0};  // the sphere's centre at the start
  float Radius = 0.5f;
  Vec3 Direction{0, 0, 1};
  float MaxDistance = INFINITE_DISTANCE;
  Engine::LayerMask LayerMask{};
  bool QueryTriggers = true;
};

struct BoxCastDef {
  Vec3 Center{0};  // the box's centre at the start
  Vec3 HalfExtents{0.5f};
  Vec3 Direction{0, 0, 1};
  Quat Orientation{1, 0, 0, 0};
  float MaxDistance = INFINITE_DISTANCE;
  Engine::LayerMask LayerMask{};
  bool QueryTriggers = true;
};

// The nearest hit, if any.
[[nodiscard]] std::optional<RaycastHit> Raycast(const RaycastDef& def);
[[nodiscard]] std::optional<RaycastHit> SphereCast(const SphereCastDef& def);
[[nodiscard]] std::optional<RaycastHit> BoxCast(const BoxCastDef& def);

// Every collider hit (its nearest contact), sorted by distance, ties in registration order. The
// out-parameter forms clear and refill `hits` (reusing its storage) and return the count.
[[nodiscard]] std::vector<RaycastHit> RaycastAll(const RaycastDef& def);
std::size_t RaycastAll(const RaycastDef& def, std::vector<RaycastHit>& hits);
[[nodiscard]] std::vector<RaycastHit> SphereCastAll(const SphereCastDef& def);
std::size_t SphereCastAll(const SphereCastDef& def, std::vector<RaycastHit>& hits);

// Raised once per fixed physics step (Time::FixedDeltaTime() scaled seconds, see Runtime.h), after
// the components' OnPhysicsStep. Handlers may cast.
[[nodiscard]] Callback<>& OnStep();

// The current runtime's world.
[[nodiscard]] PhysicsWorld& World();

// Marks the pair of colliders as never colliding with each other (see PhysicsWorld).
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);

}  // namespace Physics
}  // namespace Engine
