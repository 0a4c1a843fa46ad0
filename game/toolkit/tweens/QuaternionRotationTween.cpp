/*
 * Plays to one authored rotation and resets to the other, converting the Euler goal to a
 * quaternion for the play.
 */
#include "game/toolkit/tweens/QuaternionRotationTween.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace DarirUreDuvideder::Tweens {

void QuaternionRotationTween::ResetValue(bool straight) {
  // A straight reset takes the start angles, the opposite end from a straight play's goal.
  Target().SetLocalEulerAngles(straight ? _startRotation : _endRotation);
}

Engine::TweenHandle QuaternionRotationTween::CreateTween(bool straight) {
  const Engine::Quat goal = Engine::Math::EulerToQuat(straight ? _endRotation : _startRotation);
  return _useLocalSpace ? Engine::Tween::LocalRotateToQuaternion(Target(), goal, _duration)
                        : Engine::Tween::RotateToQuaternion(Target(), goal, _duration);
}

}  // namespace DarirUreDuvideder::Tweens
