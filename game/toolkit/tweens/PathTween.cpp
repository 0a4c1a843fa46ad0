/*
 * Records the path at creation twice, forward and reversed, so starting a play only picks the list
 * for its direction. SetValue adds to the same two lists.
 */
#include "game/toolkit/tweens/PathTween.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

#include <algorithm>

namespace DarirUreDuvideder::Tweens {

namespace {
// Samples per curved segment, for an even speed along the path.
constexpr int PATH_RESOLUTION = 10;
}  // namespace

void PathTween::OnCreate() {
  // Taken before the optional reset below, which would otherwise send the target to the default
  // origin pose.
  _startPosition = Target().Position();
  _startRotation = Target().Rotation();
  if (_overrideValueOnAwake) ResetValue(true);
  for (std::size_t i = 0; i < _path.size(); ++i) {
    // A missing point is left out of both lists, so they stay equal in length.
    if (Engine::Transform* point = _path[i].Get()) {
      _pathPos.push_back(point->Position());
      _pathPosReverse.push_back(point->Position());
    } else {
      Engine::Log::Error("PathTween on '{}': path point {} is missing; the path goes without it", Name(), i);
    }
  }
  std::reverse(_pathPosReverse.begin(), _pathPosReverse.end());
}

void PathTween::SetValue(const std::vector<Engine::Vec3>& points, bool isStart) {
  _pathPos.insert(_pathPos.end(), points.begin(), points.end());
  _pathPosReverse.insert(_pathPosReverse.end(), points.begin(), points.end());
  // From empty lists, points A, B, C with isStart give A, B, C forward and C, B, A backward.
  std::vector<Engine::Vec3>& reversed = isStart ? _pathPosReverse : _pathPos;
  std::reverse(reversed.begin(), reversed.end());
}

void PathTween::ResetValue(bool straight) {
  (void)straight;
  Target().SetPositionAndRotation(_startPosition, _startRotation);
}

Engine::TweenHandle PathTween::CreateTween(bool straight) {
  return Engine::Tween::PathTo(Target(), straight ? _pathPos : _pathPosReverse, _duration, _pathType, _pathMode,
                               PATH_RESOLUTION);
}

}  // namespace DarirUreDuvideder::Tweens
