#pragma once
// The suction operation's instrument: a tube whose tip (_objectPoint) finds what lies under it,
// carries the blood's force field, pulls small objects into itself, and hisses while it sucks.
//
// The hiss is the clip _hissSound played back to back (one-shot after one-shot, on real time)
// while SetHissing(true) holds, and only while sound is on in the settings; a clip already
// playing when the hissing stops plays out.

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "engine/tasks/Tasks.h"
#include "game/operations/Instrument.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Collider;
}

class SuctionTube : public Instrument {
 public:
  // Seconds an object pull lasts.
  void SetParameters(float suctionDuration) { _duration = suctionDuration; }
  [[nodiscard]] float PullDuration() const { return _duration; }
  // Makes `forceField` a child of the tip, placed on it (its world position is not kept).
  void SetForce(Engine::Transform* forceField);
  // Whether a ray from the tip straight down (at most 100 units) hits a collider of `layer`.
  [[nodiscard]] bool TryFindTarget(Engine::LayerMask layer) const;
  // Every collider (default ray-cast layers) that a sphere of _checkRadius cast from the tip
  // straight down for at most 100 units hits, nearest first, into `colliders` (cleared first).
  // False, with `colliders` left empty, when nothing is hit. The pointers hold for this frame.
  bool TryFindTargets(std::vector<Engine::Collider*>& colliders) const;
  // Pulls `obj` into the tip over PullDuration() seconds of game time (its rotation turning to
  // face the tip), then calls `callback` with it and destroys it. The pull ends early, without
  // the callback, when the tube or the object goes.
  void Interact(Engine::SceneObject& obj, std::function<void(Engine::SceneObject&)> callback);

  void SetHissing(bool hissing);
  [[nodiscard]] bool IsHissing() const { return _hissing; }
  // The tip's world position (the tube's own without a tip).
  [[nodiscard]] Engine::Vec3 TipPosition() const;
  [[nodiscard]] Engine::Transform* ObjectPoint() const { return _objectPoint.Get(); }

  static void Describe(Engine::TypeBuilder<SuctionTube>& t);

 protected:
  void OnUpdate() override;

 private:
  void Hiss();
  Engine::FrameTask MoveObject(Engine::Ref<Engine::SceneObject> obj,
                               std::function<void(Engine::SceneObject&)> callback);

  Engine::Ref<Engine::Transform> _objectPoint;
  float _duration = 1;
  float _checkRadius = 0.5f;
  std::shared_ptr<Engine::AudioClip> _hissSound;
  float _hissVolume = 1;
  bool _hissing = false;
  float _nextHiss = 0;
  mutable std::vector<Engine::Physics::RaycastHit> _hits;  // reused by TryFindTargets
};
