/*
 * Plays to one authored set of angles and resets to the other, both times in local space.
 */
#include "game/toolkit/tweens/RotationTween.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace DarirUreDuvideder::Tweens {

void RotationTween::ResetValue(bool straight) {
  Target().SetLocalEulerAngles(straight ? _startRotation : _endRotation);
}

Engine::TweenHandle RotationTween::CreateTween(bool straight) {
  // Only the goal goes in; a straight call never reads _startRotation.
  return Engine::Tween::LocalRotateTo(Target(), straight ? _endRotation : _startRotation, _duration, _rotateMode);
}

}  // namespace DarirUreDuvideder::Tweens
