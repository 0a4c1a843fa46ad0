/*
 * Keeps two scales that plays and resets read when called, so SetValue counts from the next call.
 */
#pragma once
// Scales the target between two local scales.

#include "engine/core/Math.h"
#include "game/toolkit/tweens/AbstractTween.h"

namespace DarirUreDuvideder::Tweens {

class ScaleTween : public AbstractTween {
 public:
  void SetValue(const Engine::Vec3& value, bool isStart) { (isStart ? _startScale : _endScale) = value; }

  void ResetValue(bool straight) override;

  static void Describe(Engine::TypeBuilder<ScaleTween>& t);

 protected:
  [[nodiscard]] Engine::TweenHandle CreateTween(bool straight) override;

 private:
  // Both default to zero, so an end left unset shrinks the target to nothing.
  Engine::Vec3 _startScale{0, 0, 0};
  Engine::Vec3 _endScale{0, 0, 0};
};

}  // namespace DarirUreDuvideder::Tweens
