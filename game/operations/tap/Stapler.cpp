/*
 * Starts the staple's clip and click together and keeps no count of staples, so the caller alone
 * decides when one lands.
 */
#include "game/operations/tap/Stapler.h"

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "game/save/GameSaver.h"

void Stapler::Play() {
  if (Engine::Animation* anim = _anim.Get()) anim->Play(_animationName);
  // The setting is read at each staple, so a change counts from the next one.
  if (_stapleSound && GameSaver::Save().Settings.SoundsOn)
    Engine::Runtime::Current().Service<Engine::Audio>().PlayOneShot(_stapleSound, _stapleVolume);
}

void Stapler::Describe(Engine::TypeBuilder<Stapler>& t) {
  t.Field("_anim", &Stapler::_anim)
      .Field("_animationName", &Stapler::_animationName)
      .Field("_stapleSound", &Stapler::_stapleSound)
      .Field("_stapleVolume", &Stapler::_stapleVolume);
}
