#include "game/toolkit/tweens/AbstractTween.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Transform.h"

namespace DarirUreDuvideder::Tweens {

AbstractTween::~AbstractTween() {
  _currTween.Kill();
}

Engine::Transform& AbstractTween::Target() const {
  if (Engine::Transform* target = _target.Get()) return *target;
  return GetTransform();
}

void AbstractTween::OnCreate() {
  if (_overrideValueOnAwake) ResetValue(true);
}

void AbstractTween::OnActivate() {
  if (_executeOnEnable) Execute(true);
}

void AbstractTween::OnDestroy() {
  Kill();
}

void AbstractTween::Execute(bool straight) {
  if (!CanExecute() || !HasAnimatedPart()) return;
  BeginExecute(straight);
  Engine::TweenHandle tween = CreateTween(straight);
  _currTween = Configure(tween);
}

void AbstractTween::Stop() {
  _currTween.Rewind();
}

void AbstractTween::Kill() {
  _currTween.Kill();
}

void AbstractTween::Pause() {
  _currTween.Pause();
}

void AbstractTween::OnCompleted() {
  _currTween = {};
  _isCompleted = true;
  onComplete.Raise();
}

bool AbstractTween::CanExecute() const {
  return _canBeInterrupted || !_currTween.IsPlaying();
}

void AbstractTween::BeginExecute(bool straight) {
  Stop();
  // A stopped play would otherwise wait paused in the library for good.
  Kill();
  _isCompleted = false;
  if (_overrideValueOnExecute) ResetValue(straight);
  onStart.Raise();
}

Engine::TweenHandle& AbstractTween::Configure(Engine::TweenHandle& tween, bool reportCompletion) {
  tween.SetEase(_easeType).SetLoops(_loopCount, _loopType).SetIgnoreTimeScale(_ignoreTimeScale).SetDelay(_delay);
  if (reportCompletion) {
    // A component destroyed before its creation hook ran gets no OnDestroy: its play runs on
    // until the memory goes at the end of the frame, and must not call back into it meanwhile.
    tween.OnComplete([self = Engine::Ref<AbstractTween>(this)] {
      if (AbstractTween* owner = self.Get()) owner->OnCompleted();
    });
  }
  return tween;
}

}  // namespace DarirUreDuvideder::Tweens
