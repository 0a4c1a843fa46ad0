/*
 * Screen geometry shared by the routines: world points are projected to pixels, and a held finger
 * is moved towards its target in limited steps.
 */
#include "game/autoplay/OperationRoutine.h"

#include "engine/render/Camera.h"

#include <glm/geometric.hpp>

namespace Autoplay {

bool PlanContext::ToScreen(const Engine::Vec3& world, Engine::Vec2& screen) const {
  if (Camera == nullptr) return false;
  const Engine::Vec3 p = Camera->WorldToScreenPoint(world);
  // On failure screen keeps its old value, so a caller can preset a fallback.
  if (p.z < 0) return false;
  screen = Engine::Vec2(p.x, p.y);
  return true;
}

Engine::Vec2 SlideTowards(Engine::Vec2 from, Engine::Vec2 to, float step) {
  const Engine::Vec2 d = to - from;
  const float distance = glm::length(d);
  // Snapping also keeps a zero distance out of the division. From (0, 0) to (30, 40) with step 10
  // the result is (6, 8).
  return distance <= step ? to : from + d / distance * step;
}

Gesture HoldTowards(const FingerState& finger, Engine::Vec2 press, Engine::Vec2 aim, float step) {
  if (!finger.Held) return HoldAt(press, press);
  return HoldAt(press, SlideTowards(finger.Position, aim, step));
}

}  // namespace Autoplay
