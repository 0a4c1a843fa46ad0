/*
 * Turns lines and trails into camera-facing triangle strips. Both renderers reduce their data to
 * points with position, width, tint and u, then pass them to StripGeometry, which widens each
 * point into two vertices and submits one mesh. A line computes its points from stored positions
 * at build time. A trail records and expires points in the late update, and its build step reads
 * them newest first.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace Engine {

void StripGeometry::Build(WorldBuilder& builder, const Material& material, int sortOrder,
                          std::span<const Point> points) {
  if (points.size() < 2) return;
  _vertices.clear();
  _indices.clear();
  Vec3 camera = builder.CameraPosition();
  Vec3 sum(0);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vec3& p = points[i].Position;
    sum += p;
    Vec3 prev = points[i == 0 ? 0 : i - 1].Position;
    Vec3 next = points[std::min(i + 1, points.size() - 1)].Position;
    // Uses the neighbours on both sides, so a corner gets an averaged direction; the end points
    // use their single segment.
    Vec3 tangent = next - prev;
    // Coinciding neighbours, as when a line doubles back on itself, give no direction, and
    // normalizing a zero vector would produce NaN vertices.
    if (glm::dot(tangent, tangent) < 1e-12f) tangent = Math::FORWARD;
    // Perpendicular to both the line and the direction to the camera, so the flat side faces the
    // viewer. It vanishes when the line points straight at the camera, hence the two fallbacks
    // below.
    Vec3 side = glm::cross(tangent, camera - p);
    if (glm::dot(side, side) < 1e-12f) side = glm::cross(tangent, Math::UP);
    if (glm::dot(side, side) < 1e-12f) side = Math::RIGHT;
    side = glm::normalize(side) * (points[i].Width * 0.5f);
    _vertices.push_back({p - side, {points[i].U, 0}, points[i].Tint});
    _vertices.push_back({p + side, {points[i].U, 1}, points[i].Tint});
    if (i > 0) {
      auto b = static_cast<std::uint32_t>(2 * i);
      // Joins this pair of vertices to the previous one: at i = 1, b is 2 and the triangles are 0,
      // 1, 3 and 0, 3, 2.
      for (std::uint32_t k : {b - 2, b - 1, b + 1, b - 2, b + 1, b}) _indices.push_back(k);
    }
  }
  Vec3 centre = sum / static_cast<float>(points.size());
  // The whole strip is submitted with a single depth, that of its average point, so its segments
  // are not sorted separately against other objects.
  builder.AddMesh(material, sortOrder, builder.ViewDepth(centre), _vertices, _indices);
}

void LineRenderer::SetPositionCount(int count) {
  if (count < 0) {
    Log::Error("LineRenderer::SetPositionCount: {} is negative", count);
    return;
  }
  // Growing keeps the existing points and adds zeros; shrinking drops points from the end.
  _positions.resize(static_cast<std::size_t>(count), Vec3(0));
}

void LineRenderer::SetPosition(int index, const Vec3& position) {
  if (index < 0 || index >= PositionCount()) {
    Log::Error("LineRenderer::SetPosition: index {} is outside 0..{}", index, PositionCount() - 1);
    return;
  }
  if (!Math::IsFinite(position)) {
    Log::Error("LineRenderer::SetPosition: point {} is not finite", index);
    return;
  }
  _positions[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) {
    Log::Error("LineRenderer::GetPosition: index {} is outside 0..{}", index, PositionCount() - 1);
    return Vec3(0);
  }
  return _positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vec3> positions) {
  // Checks every point before assigning, so a bad one cannot leave the line half updated.
  for (const Vec3& p : positions) {
    if (!Math::IsFinite(p)) {
      Log::Error("LineRenderer::SetPositions: a point is not finite; the line is unchanged");
      return;
    }
  }
  _positions.assign(positions.begin(), positions.end());
}

void LineRenderer::BuildGeometry(WorldBuilder& builder) {
  if (_positions.size() < 2) return;
  const Mat4& m = GetTransform().LocalToWorldMatrix();
  _points.resize(_positions.size());
  float total = 0;
  // The first pass stores the running length in U, because the second needs the total before it
  // can place a point between start and end.
  for (std::size_t i = 0; i < _positions.size(); ++i) {
    Vec3 p = UseWorldSpace ? _positions[i] : Vec3(m * Vec4(_positions[i], 1.0f));
    if (i > 0) total += glm::length(p - _points[i - 1].Position);
    _points[i].Position = p;
    _points[i].U = total;
  }
  for (std::size_t i = 0; i < _points.size(); ++i) {
    // Points at lengths 0, 1 and 4 get 0, 0.25 and 1. A line of zero length uses the start values
    // throughout.
    float along = total > 0 ? _points[i].U / total : 0.0f;
    _points[i].Width = Math::Lerp(StartWidth, EndWidth, along);
    _points[i].Tint = Color::Lerp(StartColor, EndColor, along);
    // Stretch runs the texture once over the line; otherwise U stays the length in world units.
    if (TextureMode == LineTextureMode::Stretch) _points[i].U = along;
  }
  _strip.Build(builder, _material, _sortingOrder, _points);
}

Vec3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) {
    Log::Error("TrailRenderer::GetPosition: index {} is outside 0..{}", index, PositionCount() - 1);
    return Vec3(0);
  }
  return _points[static_cast<std::size_t>(index)].Position;
}

void TrailRenderer::OnLateUpdate() {
  double now = GetRuntime().GetClock().Time;
  float life = Time > 0 && std::isfinite(Time) ? Time : 0.0f;
  // Points are stored oldest first, so the expired ones form a prefix and the scan can stop at the
  // first live one.
  std::size_t expired = 0;
  while (expired < _points.size() && now - _points[expired].BornAt >= life) ++expired;
  if (expired > 0) _points.erase(_points.begin(), _points.begin() + static_cast<std::ptrdiff_t>(expired));
  // Comes after expiry, so a trail that stopped emitting still fades away.
  if (!Emitting || life <= 0) return;
  Vec3 position = GetTransform().Position();
  float minDistance = std::max(MinVertexDistance, 0.0f);
  if (_points.empty() || glm::length(position - _points.back().Position) >= minDistance) {
    // At the cap the oldest point makes room, so a fast object shortens its trail instead of
    // growing the buffer.
    if (_points.size() >= static_cast<std::size_t>(MAX_POINTS)) _points.erase(_points.begin());
    _points.push_back({position, now});
  }
}

void TrailRenderer::BuildGeometry(WorldBuilder& builder) {
  if (_points.empty()) return;
  double now = GetRuntime().GetClock().Time;
  float life = Time > 0 ? Time : 1.0f;
  Vec3 head = GetTransform().Position();
  // The newest stored point can lag behind the object by up to the minimum distance, so a
  // temporary head closes the gap. Without emission the trail stays detached.
  bool withHead = glm::length(head - _points.back().Position) > 1e-5f && Emitting;
  std::size_t count = _points.size() + (withHead ? 1 : 0);
  if (count < 2) return;
  _strip.resize(count);
  // Newest first, so u and the start values begin at the object.
  std::size_t k = 0;
  auto put = [&](const Vec3& p, double bornAt) {
    // Age runs from 0 for a new point to 1 at the end of its life: 0.5 seconds into a 2 second
    // life gives 0.25.
    float age = Math::Clamp01(static_cast<float>((now - bornAt) / life));
    _strip[k++] = {p, Math::Lerp(StartWidth, EndWidth, age), Color::Lerp(StartColor, EndColor, age), 0};
  };
  if (withHead) put(head, now);
  // The decrement sits in the condition so the unsigned index reaches 0 without wrapping inside
  // the body.
  for (std::size_t i = _points.size(); i-- > 0;) put(_points[i].Position, _points[i].BornAt);
  // U follows the point's index, not its distance: five points get 0, 0.25, 0.5, 0.75 and 1
  // however they are spaced.
  for (std::size_t i = 0; i < count; ++i)
    _strip[i].U = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0;
  _geometry.Build(builder, _material, _sortingOrder, _strip);
}

}  // namespace Engine
