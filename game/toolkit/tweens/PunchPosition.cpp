/*
 * Builds a punch play from the authored fields; the direction makes no difference.
 */
#include "game/toolkit/tweens/PunchPosition.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

Engine::TweenHandle PunchPosition::CreateTween(bool straight) {
  (void)straight;
  return Engine::Tween::PunchPosition(Target(), _punch, _duration, _vibrato, _elasticity);
}
