#pragma once
// Turns the target between two rotations given as Euler angles (degrees), local to its parent (the
// default) or in world space, always the shortest way. ResetValue sets the local angles in both
// spaces, so the two agree only under an unrotated parent.

#include "engine/core/Math.h"
#include "game/toolkit/tweens/AbstractTween.h"

namespace DarirUreDuvideder::Tweens {

class QuaternionRotationTween : public AbstractTween {
 public:
  void SetValue(const Engine::Vec3& value, bool isStart) { (isStart ? _startRotation : _endRotation) = value; }

  void ResetValue(bool straight) override;

  static void Describe(Engine::TypeBuilder<QuaternionRotationTween>& t);

 protected:
  [[nodiscard]] Engine::TweenHandle CreateTween(bool straight) override;

 private:
  bool _useLocalSpace = true;
  Engine::Vec3 _startRotation{0, 0, 0};
  Engine::Vec3 _endRotation{0, 0, 0};
};

}  // namespace DarirUreDuvideder::Tweens
