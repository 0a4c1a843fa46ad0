/*
 * Draws the part of a sprite seen through a window. BuildGeometry takes the sprite's rectangle in
 * local space, has WindowOnFilm project the window's corners onto the same plane, cuts one by the
 * other in ClipRectangle and emits the remaining polygon as triangles. With no sprite, no window
 * or no overlap it emits nothing.
 */
#include "game/operations/xray/XRayFilm.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldBuilder.h"

#include <cmath>

namespace {

float Cross(Engine::Vec2 a, Engine::Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

}  // namespace

XRayFilm::Polygon XRayFilm::ClipRectangle(Engine::Vec2 lo, Engine::Vec2 hi, const std::array<Engine::Vec2, 4>& window) {
  Polygon poly;
  poly.Points[0] = lo;
  poly.Points[1] = {hi.x, lo.y};
  poly.Points[2] = hi;
  poly.Points[3] = {lo.x, hi.y};
  poly.Count = 4;
  // Which side of its edges the window's inside lies on (it may be wound either way).
  float area = 0;
  for (int i = 0; i < 4; ++i)
    area += Cross(window[static_cast<std::size_t>(i)], window[static_cast<std::size_t>((i + 1) % 4)]);
  // The sum is twice the signed area: +2 for a unit square wound counter-clockwise, -2 clockwise.
  // A window with no area or with non-finite corners has no usable inside and yields an empty
  // polygon.
  if (std::abs(area) <= 1e-9f || !std::isfinite(area)) return {};
  const float side = area > 0 ? 1.0f : -1.0f;
  // Cuts the polygon by one window edge at a time, each pass working on the result of the one
  // before.
  for (int e = 0; e < 4 && poly.Count > 0; ++e) {
    const Engine::Vec2 a = window[static_cast<std::size_t>(e)];
    const Engine::Vec2 edge = window[static_cast<std::size_t>((e + 1) % 4)] - a;
    const auto inside = [&](Engine::Vec2 p) { return side * Cross(edge, p - a); };
    Polygon out;
    for (int i = 0; i < poly.Count; ++i) {
      const Engine::Vec2 p = poly.Points[static_cast<std::size_t>(i)];
      const Engine::Vec2 q = poly.Points[static_cast<std::size_t>((i + 1) % poly.Count)];
      const float dp = inside(p), dq = inside(q);
      if (dp >= 0 && out.Count < MAX_CORNERS) out.Points[static_cast<std::size_t>(out.Count++)] = p;
      // The edge p-q crosses the line, so the point where it does is added: dp = 3 and dq = -1 put
      // it 3/4 of the way to q. Differing signs keep the divisor from being zero.
      if ((dp >= 0) != (dq >= 0) && out.Count < MAX_CORNERS)
        out.Points[static_cast<std::size_t>(out.Count++)] = p + (q - p) * (dp / (dp - dq));
    }
    poly = out;
  }
  if (poly.Count < 3) return {};
  return poly;
}

std::array<Engine::Vec2, 4> XRayFilm::WindowOnFilm(const XRayWindow& window) const {
  const Engine::Transform& t = GetTransform();
  const Engine::Mat4 toLocal = glm::inverse(t.LocalToWorldMatrix());
  const Engine::Vec3 origin = t.Position();
  const Engine::Vec3 normal = glm::normalize(Engine::Vec3(t.LocalToWorldMatrix() * Engine::Vec4(0, 0, 1, 0)));
  const Engine::Camera* camera = Engine::Camera::Main();
  std::array<Engine::Vec2, 4> out{};
  for (std::size_t i = 0; i < 4; ++i) {
    Engine::Vec3 corner = window.Corners[i];
    // Along the view ray through the corner onto the film's plane, so it lines up on screen.
    Engine::Vec3 direction = normal;
    if (camera != nullptr) {
      const Engine::Vec3 screen = camera->WorldToScreenPoint(corner);
      // A corner that is not in front of the camera has no usable view ray and keeps the normal as
      // its direction.
      if (screen.z > 0) {
        const Engine::Ray ray = camera->ScreenPointToRay(screen);
        direction = ray.Direction;
      }
    }
    const float facing = glm::dot(direction, normal);
    // For a plane at z = 0, a corner at z = 2 and direction (0.6, 0, -0.8), the factor is -2.5,
    // moving the corner by (1.5, 0, -2) onto the plane. A ray almost parallel to the plane would
    // give a huge shift, so that corner stays put.
    if (std::abs(facing) > 1e-4f) corner -= direction * (glm::dot(corner - origin, normal) / facing);
    const Engine::Vec4 local = toLocal * Engine::Vec4(corner, 1);
    out[i] = {local.x, local.y};
  }
  return out;
}

void XRayFilm::BuildGeometry(Engine::WorldBuilder& builder) {
  if (!_sprite || !_window) return;
  const Engine::Vec2 size = _sprite->WorldSize();
  if (size.x <= 0 || size.y <= 0) return;
  // The pivot is the local origin: size (4, 6) with pivot (0.5, 0.5) gives lo (-2, -3) and hi (2,
  // 3).
  const Engine::Vec2 lo = -_sprite->Pivot * size;
  const Engine::Vec2 hi = lo + size;
  const Polygon poly = ClipRectangle(lo, hi, WindowOnFilm(*_window));
  if (poly.Count < 3) return;
  const Engine::Vec2 uv0 = _sprite->UvMin(), uv1 = _sprite->UvMax();
  const Engine::Mat4& m = GetTransform().LocalToWorldMatrix();
  const Engine::Color tint = _material.Color;
  const auto vertex = [&](Engine::Vec2 p) {
    // Position within the full sprite from 0 to 1, so clipping cuts the picture off instead of
    // squeezing it.
    const Engine::Vec2 f = (p - lo) / size;
    return Engine::WorldVertex{Engine::Vec3(m * Engine::Vec4(p.x, p.y, 0, 1)), uv0 + (uv1 - uv0) * f, tint};
  };
  builder.BeginItem(_sprite->Texture.get(), _sortingOrder, builder.ViewDepth(GetTransform().Position()));
  const Engine::WorldVertex first = vertex(poly.Points[0]);
  const auto count = static_cast<std::size_t>(poly.Count);
  // A fan around the first corner, valid because the clipped polygon is convex: five corners make
  // three triangles.
  for (std::size_t i = 1; i + 1 < count; ++i)
    builder.AddTriangle(first, vertex(poly.Points[i]), vertex(poly.Points[i + 1]), {});
  builder.EndItem();
}
