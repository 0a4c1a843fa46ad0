/*
 * Gives the suction instrument its senses and effects, all centred on the tip. Casts straight down
 * from the tip report what lies below; a per-frame task pulls an object to the tip, reports it and
 * destroys it. The hiss is a chain of one-shot sounds, started by SetHissing and continued by
 * OnUpdate against a shared due time.
 */
#include "game/operations/suction/SuctionTube.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

#include <algorithm>

namespace {

constexpr float CAST_DISTANCE = 100;
const Engine::Vec3 DOWN{0, -1, 0};

}  // namespace

Engine::Vec3 SuctionTube::TipPosition() const {
  // Without a tip transform the tube's own position is used, here and as the force field's parent.
  if (const Engine::Transform* tip = _objectPoint.Get()) return tip->Position();
  return GetTransform().Position();
}

void SuctionTube::SetForce(Engine::Transform* forceField) {
  if (forceField == nullptr) return;
  Engine::Transform* tip = _objectPoint ? _objectPoint.Get() : &GetTransform();
  forceField->SetParent(tip, false);
  // Puts the field exactly on the tip; as a child it then follows the tube.
  forceField->SetLocalPosition({0, 0, 0});
}

bool SuctionTube::TryFindTarget(Engine::LayerMask layer) const {
  // The ray follows world down however the tube is tilted, and any hit on the layer within 100
  // units counts.
  return Engine::Physics::Raycast(
             {.Origin = TipPosition(), .Direction = DOWN, .MaxDistance = CAST_DISTANCE, .LayerMask = layer})
      .has_value();
}

bool SuctionTube::TryFindTargets(std::vector<Engine::Collider*>& colliders) const {
  colliders.clear();
  // Takes no layer mask, unlike TryFindTarget, so callers must filter the colliders themselves.
  // _hits is a member buffer that every call reuses.
  Engine::Physics::SphereCastAll(
      {.Origin = TipPosition(), .Radius = _checkRadius, .Direction = DOWN, .MaxDistance = CAST_DISTANCE}, _hits);
  for (const auto& hit : _hits) colliders.push_back(hit.Collider);
  return !colliders.empty();
}

void SuctionTube::Interact(Engine::SceneObject& obj, std::function<void(Engine::SceneObject&)> callback) {
  (void)Engine::StartTask(*this, MoveObject(Engine::Ref<Engine::SceneObject>(obj), std::move(callback)), "Tube pull");
}

// Parameters are taken by value because the coroutine outlives the call that starts it.
Engine::FrameTask SuctionTube::MoveObject(Engine::Ref<Engine::SceneObject> obj,
                                          std::function<void(Engine::SceneObject&)> callback) {
  Engine::SceneObject* target = obj.Get();
  if (target == nullptr) co_return;
  const Engine::Vec3 startPosition = target->GetTransform().Position();
  const Engine::Quat startRotation = target->GetTransform().Rotation();
  const float startTime = Engine::Time::TimeSinceStart();
  // A duration of 0 skips the loop, and with it the division by _duration, so the object is
  // reported and destroyed at once.
  while (Engine::Time::TimeSinceStart() - startTime < _duration) {
    // Resolved again after each wait, since the object may have been destroyed between frames.
    target = obj.Get();
    if (target == nullptr) co_return;
    const float t = std::clamp((Engine::Time::TimeSinceStart() - startTime) / _duration, 0.0f, 1.0f);
    const Engine::Vec3 tip = TipPosition();
    // Blends from the fixed start to the tip's current place, so a moving tube is still met: at t
    // 0.5 the object is halfway to wherever the tip is now.
    const Engine::Vec3 position = startPosition + (tip - startPosition) * t;
    const Engine::Quat facing = Engine::Math::LookRotation(tip - position);
    Engine::Transform& transform = target->GetTransform();
    // A component-wise blend of two rotations is not of unit length, hence the normalize.
    transform.SetPositionAndRotation(position, glm::normalize(glm::lerp(startRotation, facing, t)));
    co_await Engine::Wait::NextFrame();
  }
  target = obj.Get();
  if (target == nullptr) co_return;
  // Runs before Destroy so that the callback receives a live object.
  if (callback) callback(*target);
  Engine::SceneObject::Destroy(obj);
}

void SuctionTube::SetHissing(bool hissing) {
  // Only the change from silent to hissing starts a sound; repeated calls with true leave the
  // chain's timing alone. Turning it off lets the current sound finish and merely stops the next.
  const bool starts = hissing && !_hissing;
  _hissing = hissing;
  if (!starts) return;
  _nextHiss = Engine::Time::UnscaledTime();
  Hiss();
}

void SuctionTube::OnUpdate() {
  if (_hissing && Engine::Time::UnscaledTime() >= _nextHiss) Hiss();
}

void SuctionTube::Hiss() {
  if (!_hissSound) return;
  const float now = Engine::Time::UnscaledTime();
  // The next one starts as this one ends, so the hiss runs on without a gap or a pile-up.
  const float length = std::max(static_cast<float>(_hissSound->LengthSeconds()), 0.05f);
  // Advances from the due time, not from now, so frame delays do not add up: due at 10.0 and
  // played at 10.02 with a 0.5 s clip, the next is due at 10.5.
  _nextHiss += length;
  if (_nextHiss < now) _nextHiss = now + length;  // fell behind (a long frame): start afresh
  PlaySound({_hissSound, _hissVolume});
}
