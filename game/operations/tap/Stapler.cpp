#include "game/operations/tap/Stapler.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"

void Stapler::Play() {
  if (Engine::AudioSource* audio = _audio.Get(); audio != nullptr && _stapleSound.Clip)
    audio->PlayOneShot(_stapleSound.Clip, _stapleSound.Volume);
  Engine::Animation* anim = _anim.Get();
  if (anim == nullptr || !anim->Play(_animationName)) {
    if (!_warned) Engine::Log::Error("Stapler '{}' has no clip '{}' to play", Name(), _animationName);
    _warned = true;
  }
}

void Stapler::Describe(Engine::TypeBuilder<Stapler>& t) {
  t.Field("_anim", &Stapler::_anim)
      .Field("_animationName", &Stapler::_animationName)
      .Field("_audio", &Stapler::_audio)
      .Field("_stapleSound", &Stapler::_stapleSound);
}
