#pragma once
// Moves the target between two positions, local to its parent (the default) or in world space.

#include "engine/core/Math.h"
#include "game/toolkit/tweens/AbstractTween.h"

namespace DarirUreDuvideder::Tweens {

class MoveTween : public AbstractTween {
 public:
  [[nodiscard]] Engine::Vec3 StartPosition() const { return _startPosition; }
  [[nodiscard]] Engine::Vec3 EndPosition() const { return _endPosition; }
  void SetValue(const Engine::Vec3& value, bool isStart) { (isStart ? _startPosition : _endPosition) = value; }

  void ResetValue(bool straight) override;

  // The play Execute(straight) would start, without its first part (no stop, reset or onStart)
  // and without completion: paused at once and kept as the current tween, for callers that drive
  // it themselves with Goto. A play it supersedes is killed where it stands.
  [[nodiscard]] Engine::TweenHandle ConstructTween(bool straight);

  static void Describe(Engine::TypeBuilder<MoveTween>& t);

 protected:
  [[nodiscard]] Engine::TweenHandle CreateTween(bool straight) override;

 private:
  bool _useLocalSpace = true;
  Engine::Vec3 _startPosition{0, 0, 0};
  Engine::Vec3 _endPosition{0, 0, 0};
};

}  // namespace DarirUreDuvideder::Tweens
