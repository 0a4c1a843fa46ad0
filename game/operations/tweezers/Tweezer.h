#pragma once
// The tweezers instrument: searches straight down from its grip point for what lies below, holds
// one body at the grip point, and closes or opens with its clip.
//
// The clip `_animationName` closes the tweezers over normalized time 0 to 0.5 and opens them over
// 0.5 to 1. Squize and Release play the matching half and freeze the pose at its end; each
// cancels the half still playing, so the newest call wins. The wait is a frame task of this
// instrument and ends silently with it. Closing and opening each play a short sound, when one is
// authored and sound is on.

#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tasks/Tasks.h"
#include "game/operations/Instrument.h"

#include <memory>
#include <optional>
#include <string>

class TweezersTable;

class Tweezer : public Instrument {
 public:
  // The body held at the grip point, or null.
  [[nodiscard]] Engine::Collider* Target() const { return _target.Get(); }
  [[nodiscard]] Engine::Transform* ObjectPoint() const { return _objectPoint.Get(); }
  [[nodiscard]] float CheckRadius() const { return _checkRadius; }

  // Starts closing (clip from 0 to 0.5).
  void Squize();
  // Starts opening (clip from 0.5 to 1).
  void Release();
  // Cancels the clip wait; the pose stays where it is.
  void Stop();

  // A sphere cast of _checkRadius straight down from the grip point (100 units, default ray-cast
  // layers): the first collider hit, or null.
  [[nodiscard]] Engine::Collider* TryFindTarget() const;
  // The tray under the grip point: the same cast, when the hit collider's object is a tray.
  [[nodiscard]] TweezersTable* TryFindTable() const;

  // Holds `target`: it becomes a child of the grip point and snaps onto it, keeping its rotation.
  void SetTarget(Engine::Collider* target);
  // Lays the held body at `position` (world) under `parent` and lets go of it; nothing when no
  // body is held.
  void SetTargetPosition(Engine::Transform* parent, const Engine::Vec3& position);

  static void Describe(Engine::TypeBuilder<Tweezer>& t);

 private:
  void Play(float start, float target, const std::shared_ptr<Engine::AudioClip>& sound, float volume);
  Engine::FrameTask PlayAnimation(float start, float target, Engine::CancellationToken token);
  [[nodiscard]] Engine::AnimationState* Clip() const;
  [[nodiscard]] Engine::Transform& SearchOrigin() const;

  Engine::Ref<Engine::Collider> _target;
  Engine::Ref<Engine::Transform> _objectPoint;
  float _checkRadius = 0.5f;
  Engine::Ref<Engine::Animation> _anim;
  std::string _animationName;
  std::optional<Engine::CancellationTokenSource> _source;
  std::shared_ptr<Engine::AudioClip> _gripSound;
  float _gripVolume = 1;
  std::shared_ptr<Engine::AudioClip> _releaseSound;
  float _releaseVolume = 1;
};
