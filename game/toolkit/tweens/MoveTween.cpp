/*
 * Snaps or tweens a position, with `_useLocalSpace` choosing the same space for both so that their
 * values agree.
 */
#include "game/toolkit/tweens/MoveTween.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace DarirUreDuvideder::Tweens {

void MoveTween::ResetValue(bool straight) {
  const Engine::Vec3& value = straight ? _startPosition : _endPosition;
  if (_useLocalSpace) {
    Target().SetLocalPosition(value);
  } else {
    Target().SetPosition(value);
  }
}

Engine::TweenHandle MoveTween::CreateTween(bool straight) {
  const Engine::Vec3& goal = straight ? _endPosition : _startPosition;
  return _useLocalSpace ? Engine::Tween::LocalMoveTo(Target(), goal, _duration)
                        : Engine::Tween::MoveTo(Target(), goal, _duration);
}

Engine::TweenHandle MoveTween::ConstructTween(bool straight) {
  Kill();
  Engine::TweenHandle tween = CreateTween(straight);
  // With completion unreported, OnCompleted does not run for this play, so `_currTween` keeps its
  // handle and onComplete is not raised.
  _currTween = Configure(tween, false);
  _currTween.Pause();
  return _currTween;
}

}  // namespace DarirUreDuvideder::Tweens
