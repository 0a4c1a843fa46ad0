#pragma once
// Moves the target's world position through the points of a path: forwards through the path
// transforms in list order, backwards in reverse order. Each play starts from wherever the target
// is. The points are the path transforms' world positions at creation, taken once; ResetValue
// puts the target back on the pose it had at creation, whichever direction is asked.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/toolkit/tweens/AbstractTween.h"

#include <vector>

namespace DarirUreDuvideder::Tweens {

class PathTween : public AbstractTween {
 public:
  // Appends `points` to both directions, the backward path holding them in reverse order
  // (isStart) or the forward one doing so (not isStart).
  void SetValue(const std::vector<Engine::Vec3>& points, bool isStart);

  void ResetValue(bool straight) override;

  static void Describe(Engine::TypeBuilder<PathTween>& t);

 protected:
  void OnCreate() override;
  [[nodiscard]] Engine::TweenHandle CreateTween(bool straight) override;

 private:
  Engine::PathType _pathType = Engine::PathType::Linear;
  Engine::PathMode _pathMode = Engine::PathMode::Full3D;
  std::vector<Engine::Ref<Engine::Transform>> _path;
  Engine::Vec3 _startPosition{0, 0, 0};
  Engine::Quat _startRotation{1, 0, 0, 0};
  std::vector<Engine::Vec3> _pathPos;
  std::vector<Engine::Vec3> _pathPosReverse;
};

}  // namespace DarirUreDuvideder::Tweens
