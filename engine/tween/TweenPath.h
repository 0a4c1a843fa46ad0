#pragma once
// A path through world points for path tweens, walked at constant speed: positions are looked up
// by the fraction of the path's length, through a table of `resolution` samples per curved segment.

#include "engine/core/Math.h"
#include "engine/tween/TweenTypes.h"

#include <vector>

namespace Engine {

class TweenPath {
 public:
  // `start` is where the target is when the tween starts; `waypoints` follow it. A cubic Bezier
  // path whose waypoints do not come in groups of three is walked as a linear path (logged).
  // Resolution is clamped to [1, 100].
  void Build(const Vec3& start, const std::vector<Vec3>& waypoints, PathType type, int resolution);

  // The point at `fraction` (clamped to [0, 1]) of the path's length.
  [[nodiscard]] Vec3 Evaluate(float fraction) const;
  [[nodiscard]] float Length() const { return _table.empty() ? 0.0f : _table.back().Distance; }
  [[nodiscard]] Vec3 Start() const { return _points.empty() ? Vec3(0) : _points.front(); }
  [[nodiscard]] Vec3 End() const { return _points.empty() ? Vec3(0) : _points.back(); }

 private:
  struct Sample {
    float Distance;
    int Segment;
    float T;
  };
  [[nodiscard]] Vec3 Point(int segment, float t) const;

  PathType _type = PathType::Linear;
  int _segments = 0;
  std::vector<Vec3> _points;
  std::vector<Sample> _table;
};

}  // namespace Engine
