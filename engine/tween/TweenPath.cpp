/*
 * Turns a start point and waypoints into a path that is walked at constant speed. Build stores the
 * points and fills a table of cumulative chord lengths, calling Point for each sample. Evaluate
 * searches that table for a fraction of the length and calls Point again with the segment and
 * parameter it interpolates. Until Build has run, Evaluate gives the zero vector; each Build
 * replaces the earlier path.
 */
#include "engine/tween/TweenPath.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Engine {

void TweenPath::Build(const Vec3& start, const std::vector<Vec3>& waypoints, PathType type, int resolution) {
  _type = type;
  if (_type == PathType::CubicBezier && waypoints.size() % 3 != 0) {
    Log::Error("Tween path: a cubic Bezier path needs its waypoints in groups of three (got {}); walking it as linear",
               waypoints.size());
    _type = PathType::Linear;
  }
  _points.clear();
  _points.reserve(waypoints.size() + 1);
  _points.push_back(start);
  _points.insert(_points.end(), waypoints.begin(), waypoints.end());
  _segments =
      _type == PathType::CubicBezier ? static_cast<int>(waypoints.size() / 3) : static_cast<int>(waypoints.size());
  // One sample is enough for a straight segment, where distance grows evenly with t. Curves are
  // measured as chords, so more samples give a closer length and a steadier speed.
  const int samples = _type == PathType::Linear ? 1 : std::clamp(resolution, 1, 100);
  _table.clear();
  _table.reserve(static_cast<std::size_t>(_segments) * static_cast<std::size_t>(samples) + 1);
  // This entry at distance 0 gives every later sample a predecessor to interpolate from.
  _table.push_back({0.0f, 0, 0.0f});
  Vec3 previous = start;
  float distance = 0;
  for (int s = 0; s < _segments; ++s) {
    for (int k = 1; k <= samples; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(samples);
      const Vec3 p = Point(s, t);
      distance += glm::length(p - previous);
      previous = p;
      _table.push_back({distance, s, t});
    }
  }
}

Vec3 TweenPath::Point(int segment, float t) const {
  switch (_type) {
    case PathType::Linear: {
      const Vec3& a = _points[static_cast<std::size_t>(segment)];
      const Vec3& b = _points[static_cast<std::size_t>(segment) + 1];
      return a + (b - a) * t;
    }
    case PathType::CatmullRom: {
      const auto i = static_cast<std::size_t>(segment);
      const Vec3& p1 = _points[i];
      const Vec3& p2 = _points[i + 1];
      // The ends are extended by reflection so the curve starts and ends on the given points.
      const Vec3 p0 = i > 0 ? _points[i - 1] : p1 * 2.0f - p2;
      const Vec3 p3 = i + 2 < _points.size() ? _points[i + 2] : p2 * 2.0f - p1;
      const float t2 = t * t;
      const float t3 = t2 * t;
      return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                     (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
    }
    case PathType::CubicBezier: {
      const auto i = static_cast<std::size_t>(segment) * 3;
      const Vec3& p0 = _points[i];
      const Vec3& c0 = _points[i + 1];
      const Vec3& c1 = _points[i + 2];
      const Vec3& p1 = _points[i + 3];
      const float u = 1 - t;
      return u * u * u * p0 + 3 * u * u * t * c0 + 3 * u * t * t * c1 + t * t * t * p1;
    }
  }
  return _points.front();
}

Vec3 TweenPath::Evaluate(float fraction) const {
  if (_segments == 0 || _table.size() < 2) return Start();
  const float total = _table.back().Distance;
  // The negated comparisons catch NaN too, along with a path whose points all coincide.
  if (!(total > 0)) return Start();
  if (!(fraction > 0)) return Start();
  if (fraction >= 1) return End();
  const float d = fraction * total;
  // Finds the first sample at or beyond d, so the sample before it lies strictly nearer the start,
  // even when repeated points give equal distances. Linear segments of lengths 3 and 1: fraction
  // 0.875 gives d = 3.5, between 3 and 4, so k = 0.5 and the result is the middle of the second
  // segment.
  auto it = std::lower_bound(_table.begin(), _table.end(), d,
                             [](const Sample& s, float value) { return s.Distance < value; });
  if (it == _table.begin()) return Start();
  const Sample& b = *it;
  const Sample& a = *(it - 1);
  const float span = b.Distance - a.Distance;
  const float k = span > 0 ? (d - a.Distance) / span : 0.0f;
  const float ta = a.Segment == b.Segment ? a.T : 0.0f;  // a sample ending the previous segment starts this one
  return Point(b.Segment, ta + (b.T - ta) * k);
}

}  // namespace Engine
