/*
 * Turns a sprite into one tinted, textured quad for the world builder. Size and pivot give a local
 * rectangle, the object's matrix places its corners, and the item is queued with its sorting order
 * and view depth.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

namespace Engine {

void SpriteRenderer::BuildGeometry(WorldBuilder& builder) {
  if (!_sprite) return;
  const Transform& t = GetTransform();
  const Mat4& m = t.LocalToWorldMatrix();
  Vec2 size = _sprite->WorldSize();
  // A 2 x 1 unit sprite with a centred pivot spans (-1, -0.5) to (1, 0.5).
  Vec2 lo = -_sprite->Pivot * size;
  Vec2 hi = lo + size;
  Vec2 uv0 = _sprite->UvMin(), uv1 = _sprite->UvMax();
  // Flips swap texture coordinates, not corners, so the outline stays put.
  if (FlipX) std::swap(uv0.x, uv1.x);
  if (FlipY) std::swap(uv0.y, uv1.y);
  auto world = [&m](float x, float y) { return Vec3(m * Vec4(x, y, 0, 1)); };
  Engine::Color tint{Color.R * _material.Color.R, Color.G * _material.Color.G, Color.B * _material.Color.B,
                     Color.A * _material.Color.A};
  std::array<WorldVertex, 4> v = {{{world(lo.x, lo.y), {uv0.x, uv0.y}, tint},
                                   {world(hi.x, lo.y), {uv1.x, uv0.y}, tint},
                                   {world(hi.x, hi.y), {uv1.x, uv1.y}, tint},
                                   {world(lo.x, hi.y), {uv0.x, uv1.y}, tint}}};
  WorldBuilder::TriangleOptions options;
  builder.BeginItem(_sprite->Texture.get(), _sortingOrder, builder.ViewDepth(t.Position()));
  builder.AddQuad(v[0], v[1], v[2], v[3], options);
  builder.EndItem();
}

}  // namespace Engine
