#pragma once
// The physics world of one runtime: the colliders that queries consider, the queries themselves
// and the physics-step callback. Created on first use through runtime.Service<PhysicsWorld>();
// see Physics.h for the query rules.

#include "engine/core/Callback.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace Engine {

class Collider;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Runtime& runtime);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  [[nodiscard]] std::optional<Physics::RaycastHit> Raycast(const Physics::RaycastDef& def) const;
  [[nodiscard]] std::optional<Physics::RaycastHit> SphereCast(const Physics::SphereCastDef& def) const;
  [[nodiscard]] std::optional<Physics::RaycastHit> BoxCast(const Physics::BoxCastDef& def) const;
  std::size_t RaycastAll(const Physics::RaycastDef& def, std::vector<Physics::RaycastHit>& hits) const;
  std::size_t SphereCastAll(const Physics::SphereCastDef& def, std::vector<Physics::RaycastHit>& hits) const;

  // Raised once per fixed physics step.
  Callback<> OnStep;

  // Active and enabled colliders, in registration order (for the current call only).
  [[nodiscard]] const std::vector<Collider*>& Colliders() const { return _colliders; }

  // Pairs of colliders that must never collide with each other (parts of one body). There is no
  // contact simulation, so queries are unaffected; the pairs are what a contact pass must skip.
  // The pair is unordered; a collider paired with itself is refused with an error. Pairs of which
  // one collider is destroyed are forgotten.
  void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  [[nodiscard]] bool IsCollisionIgnored(const Collider& a, const Collider& b) const;
  // Live ignored pairs.
  [[nodiscard]] std::size_t IgnoredPairCount() const;

  struct Query;  // one cast's parameters (internal)

 private:
  friend class Collider;
  void Add(Collider& collider);
  void Remove(Collider& collider);

  template <class Narrow>
  void Run(Query& q, Narrow narrow, std::vector<Physics::RaycastHit>* all, Physics::RaycastHit& best,
           bool& found) const;

  Runtime* _runtime;
  PhaseHandlerId _stepHandler;
  std::vector<Collider*> _colliders;
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> _ignoredPairs;
};

}  // namespace Engine
