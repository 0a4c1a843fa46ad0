#pragma once
// A punch of the target's local position: it swings towards rest + _punch and back _vibrato
// times, each swing past the rest position scaled by _elasticity (0 to 1), and ends exactly where
// it began. Both directions play the same punch, and there is no value to reset to.

#include "engine/core/Math.h"
#include "game/toolkit/tweens/AbstractTween.h"

class PunchPosition : public DarirUreDuvideder::Tweens::AbstractTween {
 public:
  void ResetValue(bool straight) override { (void)straight; }

  static void Describe(Engine::TypeBuilder<PunchPosition>& t);

 protected:
  [[nodiscard]] Engine::TweenHandle CreateTween(bool straight) override;

 private:
  Engine::Vec3 _punch{0, 0, 0};
  int _vibrato = 10;
  float _elasticity = 0.5f;
};
