/*
 * Starts the stapling clip, if there is one, and the sound.
 */
#include "game/operations/tap/Stapler.h"

void Stapler::Play() {
  if (Engine::Animation* anim = _anim.Get()) anim->Play(_animationName);
  PlaySound({_stapleSound, _stapleVolume});
}
