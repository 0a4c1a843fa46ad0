#pragma once
// Turns the target between two local Euler angles (degrees). The default rotate mode covers the
// full numeric difference, so 0 to 720 is two whole turns; Fast takes the shortest way.

#include "engine/core/Math.h"
#include "game/toolkit/tweens/AbstractTween.h"

namespace DarirUreDuvideder::Tweens {

class RotationTween : public AbstractTween {
 public:
  void SetValue(const Engine::Vec3& value, bool isStart) { (isStart ? _startRotation : _endRotation) = value; }

  void ResetValue(bool straight) override;

  static void Describe(Engine::TypeBuilder<RotationTween>& t);

 protected:
  [[nodiscard]] Engine::TweenHandle CreateTween(bool straight) override;

 private:
  Engine::RotateMode _rotateMode = Engine::RotateMode::FastBeyond360;
  Engine::Vec3 _startRotation{0, 0, 0};
  Engine::Vec3 _endRotation{0, 0, 0};
};

}  // namespace DarirUreDuvideder::Tweens
