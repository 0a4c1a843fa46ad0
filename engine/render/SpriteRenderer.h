#pragma once
// Draws a sprite as a quad in its object's local x-y plane (the quad faces the object's -z, the
// way a camera looking along +z sees it), scaled by the object's transform, tinted by Color.
// Without a sprite it draws nothing.
//
// A faded span (SetFadedSpan) draws the stretch of the quad between two fractions of its width
// (0 its left edge, 1 its right, before any flip) at a fraction of its alpha: a wound closing
// stretch by stretch, say. The rest is drawn as usual.
//
// TilesX × TilesY (whole numbers, 1 to 64 each) lay the sprite that many times side by side: a
// floor of repeated tiles needs only one tile's picture. The pivot and the faded span then refer to
// the whole tiled rectangle.

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldBuilder.h"

#include <array>
#include <memory>

namespace Engine {

class SpriteRenderer : public Renderer {
 public:
  [[nodiscard]] const std::shared_ptr<Engine::Sprite>& GetSprite() const { return _sprite; }
  void SetSprite(std::shared_ptr<Engine::Sprite> sprite) { _sprite = std::move(sprite); }
  Engine::Color Color = Color::White();
  bool FlipX = false;
  bool FlipY = false;
  int TilesX = 1;
  int TilesY = 1;

  // from and to are clamped to [0, 1]; an empty span (to <= from) draws the sprite whole.
  void SetFadedSpan(float from, float to, float alpha);
  void ClearFadedSpan() { SetFadedSpan(0, 0, 1); }
  [[nodiscard]] float FadedFrom() const { return _fadeFrom; }
  [[nodiscard]] float FadedTo() const { return _fadeTo; }
  [[nodiscard]] float FadedAlpha() const { return _fadeAlpha; }

  void BuildGeometry(WorldBuilder& builder) override;

  template <class T>
  static void Describe(T& t) {
    t.Field("_sprite", &SpriteRenderer::_sprite)
        .Field("Color", &SpriteRenderer::Color)
        .Field("FlipX", &SpriteRenderer::FlipX)
        .Field("FlipY", &SpriteRenderer::FlipY)
        .Field("TilesX", &SpriteRenderer::TilesX)
        .Field("TilesY", &SpriteRenderer::TilesY);
  }

 private:
  std::shared_ptr<Engine::Sprite> _sprite;
  float _fadeFrom = 0, _fadeTo = 0, _fadeAlpha = 1;
};

}  // namespace Engine
