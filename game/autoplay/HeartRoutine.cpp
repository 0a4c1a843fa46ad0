/*
 * Steers the finger by comparing where it was last put with where the first unread spot appears on
 * screen. The goal is worked out afresh on each call, so a spot or camera that moves is followed.
 * _position carries the finger from frame to frame, and Release lifts it there.
 */
#include "game/autoplay/HeartRoutine.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "game/operations/heart/HeartRhythmOperation.h"
#include "game/operations/heart/ScanTarget.h"

namespace Autoplay {

namespace {

Engine::Vec2 ScreenPoint(const Engine::Camera& camera, const Engine::Vec3& world) {
  const Engine::Vec3 p = camera.WorldToScreenPoint(world);
  return {p.x, p.y};
}

}  // namespace

bool HeartRoutine::Step(Engine::PointerInput& input, const Engine::Camera& camera,
                        const HeartRhythmOperation& operation) {
  const ScanTarget* next = nullptr;
  for (const auto& spot : operation.RemainingTargets()) {
    if (spot && spot->Owner().ActiveInHierarchy() && spot->Progress() < 1) {
      next = spot.Get();
      break;
    }
  }
  if (next == nullptr) return false;
  const Engine::Vec2 goal = ScreenPoint(camera, next->GetTransform().Position());
  if (!_pressed) {
    // The finger lands on the scanner (or on the spot when the scanner is not there yet).
    const Instrument* scanner = operation.CurrentInstrument();
    _position = scanner != nullptr ? ScreenPoint(camera, scanner->GetTransform().Position()) : goal;
    input.PointerDown(0, _position);
    _pressed = true;
    return true;
  }
  const Engine::Vec2 d = goal - _position;
  const float distance = glm::length(d);
  if (distance < 0.5f) return true;  // held still over the spot while it is read
  // The last step is cut to land on the spot: from 20 px away the finger moves 8, 8 and then 4
  // instead of overshooting.
  _position = distance <= STEP ? goal : _position + d / distance * STEP;
  input.PointerMove(0, _position);
  return true;
}

void HeartRoutine::Release(Engine::PointerInput& input) {
  if (!_pressed) return;
  input.PointerUp(0, _position);
  _pressed = false;
}

}  // namespace Autoplay
