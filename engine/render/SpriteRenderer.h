#pragma once
// Draws a sprite as a quad in its object's local x-y plane (the quad faces the object's -z, the
// way a camera looking along +z sees it), scaled by the object's transform, tinted by Color.
// Without a sprite it draws nothing.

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

  void BuildGeometry(WorldBuilder& builder) override;

  template <class T>
  static void Describe(T& t) {
    t.Field("_sprite", &SpriteRenderer::_sprite)
        .Field("Color", &SpriteRenderer::Color)
        .Field("FlipX", &SpriteRenderer::FlipX)
        .Field("FlipY", &SpriteRenderer::FlipY);
  }

 private:
  std::shared_ptr<Engine::Sprite> _sprite;
};

}  // namespace Engine
