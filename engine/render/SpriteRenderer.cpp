/*
 * Turns a sprite into tinted, textured quads in world space and hands them to a WorldBuilder.
 * Tiles are laid out in the sprite's local plane from the pivot, and their corners pass through
 * the object's local-to-world matrix. A tile goes out whole, or cut into up to three stretches
 * where the faded span crosses it. SetFadedSpan only stores clamped fractions for BuildGeometry to
 * read, and the quads of one build lie between one BeginItem and one EndItem.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void SpriteRenderer::SetFadedSpan(float from, float to, float alpha) {
  // A non-finite argument leaves the whole previous span in place; clamping alone would let NaN
  // through.
  if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(alpha)) return;
  _fadeFrom = std::clamp(from, 0.0f, 1.0f);
  _fadeTo = std::clamp(to, 0.0f, 1.0f);
  _fadeAlpha = std::clamp(alpha, 0.0f, 1.0f);
}

void SpriteRenderer::BuildGeometry(WorldBuilder& builder) {
  if (!_sprite) return;
  const Transform& t = GetTransform();
  const Mat4& m = t.LocalToWorldMatrix();
  constexpr int MAX_TILES = 64;
  const int tilesX = std::clamp(TilesX, 1, MAX_TILES), tilesY = std::clamp(TilesY, 1, MAX_TILES);
  const Vec2 tile = _sprite->WorldSize();
  const Vec2 size{tile.x * static_cast<float>(tilesX), tile.y * static_cast<float>(tilesY)};
  // The pivot is a fraction of the tiled rectangle: two unit tiles side by side with pivot (0.5,
  // 0.5) start at (-1, -0.5).
  const Vec2 origin = -_sprite->Pivot * size;
  Vec2 uv0 = _sprite->UvMin(), uv1 = _sprite->UvMax();
  if (FlipX) std::swap(uv0.x, uv1.x);
  if (FlipY) std::swap(uv0.y, uv1.y);
  auto world = [&m](float x, float y) { return Vec3(m * Vec4(x, y, 0, 1)); };
  Engine::Color tint{Color.R * _material.Color.R, Color.G * _material.Color.G, Color.B * _material.Color.B,
                     Color.A * _material.Color.A};
  WorldBuilder::TriangleOptions options;
  builder.BeginItem(_sprite->Texture.get(), _sortingOrder, builder.ViewDepth(t.Position()));
  for (int j = 0; j < tilesY; ++j) {
    for (int i = 0; i < tilesX; ++i) {
      const Vec2 lo{origin.x + tile.x * static_cast<float>(i), origin.y + tile.y * static_cast<float>(j)};
      const Vec2 hi = lo + tile;
      std::array<WorldVertex, 4> v = {{{world(lo.x, lo.y), {uv0.x, uv0.y}, tint},
                                       {world(hi.x, lo.y), {uv1.x, uv0.y}, tint},
                                       {world(hi.x, hi.y), {uv1.x, uv1.y}, tint},
                                       {world(lo.x, hi.y), {uv0.x, uv1.y}, tint}}};
      // The faded span over the whole width, as fractions of this tile's width.
      const float n = static_cast<float>(tilesX), first = static_cast<float>(i);
      // With 4 tiles and a span of 0.3 to 0.6, tile 1 gets 0.2 to 1 and tile 2 gets 0 to 0.4;
      // tiles 0 and 3 get empty spans and are drawn whole.
      const float from = std::clamp(_fadeFrom * n - first, 0.0f, 1.0f),
                  to = std::clamp(_fadeTo * n - first, 0.0f, 1.0f);
      if (_fadeTo <= _fadeFrom || to <= from) {
        builder.AddQuad(v[0], v[1], v[2], v[3], options);
        continue;
      }
      // Up to three stretches across the width: as usual, faded, as usual.
      const auto across = [&v](bool top, float f, float alpha) {
        const WorldVertex& a = v[top ? 3 : 0];
        const WorldVertex& b = v[top ? 2 : 1];
        WorldVertex out{a.Position + (b.Position - a.Position) * f, a.Uv + (b.Uv - a.Uv) * f, a.Tint};
        out.Tint.A *= alpha;
        return out;
      };
      const float cuts[4] = {0, from, to, 1};
      for (int k = 0; k < 3; ++k) {
        // A stretch of no width adds no quad, as when the span starts at the tile's left edge.
        if (cuts[k + 1] <= cuts[k]) continue;
        const float alpha = k == 1 ? _fadeAlpha : 1.0f;
        builder.AddQuad(across(false, cuts[k], alpha), across(false, cuts[k + 1], alpha),
                        across(true, cuts[k + 1], alpha), across(true, cuts[k], alpha), options);
      }
    }
  }
  builder.EndItem();
}

}  // namespace Engine
