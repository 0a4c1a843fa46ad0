/*
 * Runs an idle clock that decides when a hint hand appears. Update compares the clock with the
 * inactivity duration, calls Show once it is exceeded, and from then on moves a sweeping hand each
 * frame. Touch and Hold restart the clock and go through Hide, which also resets the sweep's
 * progress.
 */
#include "game/operations/IdleHint.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

// Clears the path, because Update moves the hand whenever a path is set.
void IdleHint::PointAt(Spot spot) {
  _spot = std::move(spot);
  _path = nullptr;
}

void IdleHint::Sweep(Path path, Motion motion) {
  _path = std::move(path);
  _motion = motion;
  _spot = nullptr;
}

void IdleHint::Update() {
  if (!_showing) {
    if (_hand.IsEmpty() || Engine::Time::TimeSinceStart() - _lastActivityTime <= _inactivityDuration) return;
    // When the spot gives no point, the hand stays hidden and the next Update asks again.
    Show();
    if (!_showing) return;
  }
  if (_path) Move(Engine::Time::DeltaTime());
}

void IdleHint::Touch() {
  _lastActivityTime = Engine::Time::TimeSinceStart();
  Hide();
}

// A carried press first seen at 10.0 s is ignored until 10.3 s, then touches every frame. Any call
// with nothing held ends the grace for good, so later presses touch at once.
void IdleHint::Hold(bool held) {
  if (!held) {
    _carriedPress = false;
    return;
  }
  if (_carriedPress) {
    const float now = Engine::Time::TimeSinceStart();
    if (_carriedSince < 0) _carriedSince = now;
    if (now - _carriedSince < CARRIED_PRESS_GRACE) return;
    _carriedPress = false;
  }
  Touch();
}

void IdleHint::Hide() {
  _showing = false;
  _along = 0;
  _rest = 0;
  Engine::Transform* hand = _hand.Get();
  if (hand == nullptr) return;
  hand->Owner().SetActive(false);
  if (_path) Place(_path(0));
  if (Engine::TrailRenderer* trail = _trail.Get()) trail->Clear();
}

bool IdleHint::ShowNow() {
  if (!_showing) Show();
  return _showing;
}

void IdleHint::Show() {
  Engine::Transform* hand = _hand.Get();
  if (hand == nullptr) return;
  if (_spot) {
    const std::optional<Engine::Vec3> at = _spot();
    if (!at) return;  // nothing to point at
    hand->SetPosition(*at);
  } else if (_path) {
    _along = 0;
    _rest = 0;
    hand->SetPosition(_path(0));
    if (Engine::TrailRenderer* trail = _trail.Get()) trail->Clear();
  }
  hand->Owner().SetActive(true);
  _showing = true;
}

void IdleHint::Move(float deltaTime) {
  if (_motion == Motion::PingPong) {
    // There and back is one pass of two path lengths; no rest at either end.
    _along = std::fmod(_along + _handSpeed * deltaTime, 2.0f);
    // On the way back the fraction is mirrored: 1.3 travelled places the hand at 0.7.
    Place(_path(_along <= 1 ? _along : 2 - _along));
    return;
  }
  if (_rest > 0) {
    _rest -= deltaTime;
    if (_rest > 0) return;
    _along = 0;
    Place(_path(0));
    if (Engine::TrailRenderer* trail = _trail.Get()) trail->Clear();
    return;
  }
  _along += _handSpeed * deltaTime;
  // The last step may overshoot the end, so the position is clamped while the raw value starts the
  // rest.
  Place(_path(std::clamp(_along, 0.0f, 1.0f)));
  if (_along > 1) _rest = SWEEP_REST;
}

void IdleHint::Place(const Engine::Vec3& position) {
  if (Engine::Transform* hand = _hand.Get()) hand->SetPosition(position);
}
