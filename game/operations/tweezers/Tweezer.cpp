/*
 * Finds, holds and lays down one body at a time and plays the two halves of the tweezers clip.
 * Searching and holding share one origin, the grip point, so a body is gripped where the search
 * began. Holding works by parenting the body to that origin, and _target records it until it is
 * laid down. The clip is independent of the hold: callers pair SetTarget with Squize and
 * SetTargetPosition with Release themselves.
 */
#include "game/operations/tweezers/Tweezer.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "game/operations/tweezers/TweezersTable.h"

void Tweezer::Squize() {
  Play(0, 0.5f, _gripSound, _gripVolume);
}

void Tweezer::Release() {
  Play(0.5f, 1, _releaseSound, _releaseVolume);
}

void Tweezer::Stop() {
  if (_source) _source->Cancel();
}

void Tweezer::Play(float start, float target, const std::shared_ptr<Engine::AudioClip>& sound, float volume) {
  // The old wait is cancelled before its source is replaced, so an earlier half cannot freeze the
  // clip in the middle of the new one. This also happens when the tweezers are inactive and
  // nothing new starts.
  if (_source) _source->Cancel();
  _source.emplace();
  if (!IsActiveAndEnabled()) return;
  PlaySound({sound, volume});
  Engine::StartTask(*this, PlayAnimation(start, target, _source->Token()), "Tweezers clip");
}

Engine::AnimationState* Tweezer::Clip() const {
  Engine::Animation* anim = _anim.Get();
  return anim != nullptr ? anim->State(_animationName) : nullptr;
}

Engine::FrameTask Tweezer::PlayAnimation(float start, float target, Engine::CancellationToken token) {
  Engine::Animation* anim = _anim.Get();
  Engine::AnimationState* clip = Clip();
  if (anim == nullptr || clip == nullptr) {
    Engine::Log::Error("Tweezer '{}' has no clip '{}'", Name(), _animationName);
    co_return;
  }
  // The previous half left the speed at 0, so it is restored first. The seek follows Play so that
  // the opening half begins at 0.5 and not at the clip's start.
  clip->SetSpeed(1);
  anim->Play(_animationName);
  clip->SetNormalizedTime(start);
  // The clip lives as long as its player; the player may go before this instrument does.
  auto reached = [this, target] {
    Engine::AnimationState* state = Clip();
    // A clip that has gone counts as reached, otherwise the wait would never end.
    return state == nullptr || state->NormalizedTime() >= target;
  };
  co_await Engine::Wait::Until(reached, token);
  if (Engine::AnimationState* state = Clip()) state->SetSpeed(0);
}

// Without a grip point the instrument's own transform stands in, for the search and for holding
// alike.
Engine::Transform& Tweezer::SearchOrigin() const {
  Engine::Transform* point = _objectPoint.Get();
  return point != nullptr ? *point : GetTransform();
}

Engine::Collider* Tweezer::TryFindTarget() const {
  auto hit = Engine::Physics::SphereCast({.Origin = SearchOrigin().Position(),
                                          .Radius = _checkRadius,
                                          .Direction = {0, -1, 0},
                                          .MaxDistance = 100,
                                          .LayerMask = Engine::LayerMask::DEFAULT_RAYCAST_LAYERS});
  return hit ? hit->Collider : nullptr;
}

TweezersTable* Tweezer::TryFindTable() const {
  Engine::Collider* hit = TryFindTarget();
  return hit != nullptr ? hit->GetComponent<TweezersTable>() : nullptr;
}

void Tweezer::SetTarget(Engine::Collider* target) {
  _target = Engine::Ref<Engine::Collider>(target);
  // A null target only clears the hold; a body held before stays parented where it is.
  if (target == nullptr) return;
  Engine::Transform& body = target->GetTransform();
  body.SetParent(&SearchOrigin(), true);
  body.SetLocalPosition({0, 0, 0});
}

void Tweezer::SetTargetPosition(Engine::Transform* parent, const Engine::Vec3& position) {
  Engine::Collider* held = _target.Get();
  if (held == nullptr) return;
  Engine::Transform& body = held->GetTransform();
  // The world position is set first and kept through the change of parent, so `position` holds
  // whatever the parent's own placement is.
  body.SetPosition(position);
  body.SetParent(parent, true);
  _target = nullptr;
}

void Tweezer::Describe(Engine::TypeBuilder<Tweezer>& t) {
  t.Field("_objectPoint", &Tweezer::_objectPoint)
      .Field("_checkRadius", &Tweezer::_checkRadius)
      .Field("_anim", &Tweezer::_anim)
      .Field("_animationName", &Tweezer::_animationName)
      .Field("_gripSound", &Tweezer::_gripSound)
      .Field("_gripVolume", &Tweezer::_gripVolume)
      .Field("_releaseSound", &Tweezer::_releaseSound)
      .Field("_releaseVolume", &Tweezer::_releaseVolume);
}
