#include "game/operations/tap/Stapler.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"

void Stapler::Play() {
  Engine::Animation* anim = _anim.Get();
  if (anim == nullptr || !anim->Play(_animationName)) {
    if (!_warned) Engine::Log::Error("Stapler '{}' has no clip '{}' to play", Name(), _animationName);
    _warned = true;
  }
}

void Stapler::Describe(Engine::TypeBuilder<Stapler>& t) {
  t.Field("_anim", &Stapler::_anim).Field("_animationName", &Stapler::_animationName);
}
