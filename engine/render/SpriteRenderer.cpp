#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void SpriteRenderer::SetFadedSpan(float from, float to, float alpha) {
  if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(alpha)) return;
  _fadeFrom = std::clamp(from, 0.0f, 1.0f);
  _fadeTo = std::clamp(to, 0.0f, 1.0f);
  _fadeAlpha = std::clamp(alpha, 0.0f, 1.0f);
}

void SpriteRenderer::BuildGeometry(WorldBuilder& builder) {
  if (!_sprite) return;
  const Transform& t = GetTransform();
  const Mat4& m = t.LocalToWorldMatrix();
  Vec2 size = _sprite->WorldSize();
  Vec2 lo = -_sprite->Pivot * size;
  Vec2 hi = lo + size;
  Vec2 uv0 = _sprite->UvMin(), uv1 = _sprite->UvMax();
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
  if (_fadeTo <= _fadeFrom) {
    builder.AddQuad(v[0], v[1], v[2], v[3], options);
  } else {
    // Up to three stretches across the width: as usual, faded, as usual.
    const auto across = [&v](bool top, float f, float alpha) {
      const WorldVertex& a = v[top ? 3 : 0];
      const WorldVertex& b = v[top ? 2 : 1];
      WorldVertex out{a.Position + (b.Position - a.Position) * f, a.Uv + (b.Uv - a.Uv) * f, a.Tint};
      out.Tint.A *= alpha;
      return out;
    };
    const float cuts[4] = {0, _fadeFrom, _fadeTo, 1};
    for (int i = 0; i < 3; ++i) {
      if (cuts[i + 1] <= cuts[i]) continue;
      const float alpha = i == 1 ? _fadeAlpha : 1.0f;
      builder.AddQuad(across(false, cuts[i], alpha), across(false, cuts[i + 1], alpha),
                      across(true, cuts[i + 1], alpha), across(true, cuts[i], alpha), options);
    }
  }
  builder.EndItem();
}

}  // namespace Engine
