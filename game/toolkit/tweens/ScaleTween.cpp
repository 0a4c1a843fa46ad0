/*
 * Plays to one authored scale and resets to the other.
 */
#include "game/toolkit/tweens/ScaleTween.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace DarirUreDuvideder::Tweens {

void ScaleTween::ResetValue(bool straight) {
  // With scales 0 and 1, a straight reset gives 0 and a backward one 1.
  Target().SetLocalScale(straight ? _startScale : _endScale);
}

Engine::TweenHandle ScaleTween::CreateTween(bool straight) {
  return Engine::Tween::ScaleTo(Target(), straight ? _endScale : _startScale, _duration);
}

}  // namespace DarirUreDuvideder::Tweens
