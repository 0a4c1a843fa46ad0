/*
 * Keeps the finger down and leads it round a circle over the area to clean. AimPoint works out a
 * world point from the collider's bounds and the tube's tip offset; PlanFor projects it and then
 * advances _angle, which stays put when no point can be aimed at.
 */
#include "game/autoplay/SuctionRoutine.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/operations/suction/SuctionOperation.h"

#include <algorithm>
#include <cmath>

namespace Autoplay {

std::optional<Engine::Vec3> SuctionRoutine::AimPoint(const SuctionOperation& operation, float angle) {
  const Engine::Collider* area = nullptr;
  for (const Engine::Collider* collider : Engine::Physics::World().Colliders()) {
    if (operation.Mask().Contains(collider->Layer())) {
      area = collider;
      break;
    }
  }
  if (area == nullptr) return std::nullopt;
  const auto bounds = area->WorldBounds();
  const Engine::Vec3 centre = (bounds.Min + bounds.Max) * 0.5f;
  // Bounds 2 wide in x and 4 in z give a radius of 0.3 * 0.5 * 2 = 0.3.
  const float radius = REACH * 0.5f * std::min(bounds.Max.x - bounds.Min.x, bounds.Max.z - bounds.Min.z);
  // The finger steers the tube's origin; the tip sits at an offset from it.
  Engine::Vec3 offset(0);
  if (const SuctionTube* tube = operation.Tube()) offset = tube->TipPosition() - tube->GetTransform().Position();
  // Subtracting the offset brings the tip, not the tube's origin, onto the circle.
  return Engine::Vec3(centre.x - offset.x + radius * std::cos(angle), bounds.Max.y,
                      centre.z - offset.z + radius * std::sin(angle));
}

Gesture SuctionRoutine::PlanFor(SuctionOperation& operation, const PlanContext& context) {
  const std::optional<Engine::Vec3> aim = AimPoint(operation, _angle);
  Engine::Vec2 at;
  if (!aim || !context.ToScreen(*aim, at)) {
    Gesture g;
    g.Kind = GestureKind::Unsupported;  // no area to aim at
    return g;
  }
  // At 0.05 radians per plan a full circle takes about 126 plans.
  _angle += TURN;
  return HoldAt(at, at);
}

}  // namespace Autoplay
