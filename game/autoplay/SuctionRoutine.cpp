/*
 * Keeps one finger down and moves it round a circle, so that the tube's tip, not the finger,
 * sweeps the area. AimPoint turns the current angle into a world point, and Step projects it to
 * the screen, queues a down or a move there, and then advances the angle. Release lifts the finger
 * but keeps the angle, so a later press resumes from there.
 */
#include "game/autoplay/SuctionRoutine.h"

#include "engine/core/Log.h"
#include "engine/input/PointerInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/operations/suction/SuctionOperation.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
  // The smaller side sets the radius, so the circle fits a narrow area too: sides of 2 and 4 give
  // 0.3 * 0.5 * 2 = 0.3.
  const float radius = REACH * 0.5f * std::min(bounds.Max.x - bounds.Min.x, bounds.Max.z - bounds.Min.z);
  // The finger steers the tube's origin; the tip sits at an offset from it.
  Engine::Vec3 offset(0);
  if (const SuctionTube* tube = operation.Tube()) offset = tube->TipPosition() - tube->GetTransform().Position();
  // Subtracting the offset puts the tip on the circle: with the tip 0.5 ahead in x, the finger
  // aims 0.5 short.
  return Engine::Vec3(centre.x - offset.x + radius * std::cos(angle), bounds.Max.y,
                      centre.z - offset.z + radius * std::sin(angle));
}

bool SuctionRoutine::Step(Engine::PointerInput& input, const SuctionOperation& operation) {
  const Engine::Camera* camera = Engine::Camera::Main();
  const std::optional<Engine::Vec3> aim = AimPoint(operation, _angle);
  if (!aim || camera == nullptr) {
    if (!std::exchange(_warned, true))
      Engine::Log::Error("Autoplay: '{}' shows no area to suck", operation.Owner().Name());
    return false;
  }
  const Engine::Vec3 screen = camera->WorldToScreenPoint(*aim);
  if (screen.z < 0) return false;
  _position = Engine::Vec2(screen.x, screen.y);
  if (_pressed) {
    input.PointerMove(0, _position);
  } else {
    input.PointerDown(0, _position);
    _pressed = true;
  }
  // Reached only when an event was queued; a full turn takes about 126 such Steps.
  _angle += TURN;
  return true;
}

void SuctionRoutine::Release(Engine::PointerInput& input) {
  if (!_pressed) return;
  input.PointerUp(0, _position);
  _pressed = false;
}

}  // namespace Autoplay
