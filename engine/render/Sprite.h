#pragma once
// Sprites: a rectangle of a texture with a pivot, the picture unit of sprite renderers and UI
// images. Rect is in texture pixels with y up (0 = bottom row); Pivot is normalised within the
// rectangle ((0.5, 0.5) is the centre). PixelsPerUnit sets its size in the world.

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <memory>

namespace Engine {

class Sprite : public Asset {
 public:
  Sprite() = default;
  // The whole texture, pivot at the centre.
  explicit Sprite(std::shared_ptr<Engine::Texture> texture, float pixelsPerUnit = 100)
      : Texture(std::move(texture)), PixelsPerUnit(pixelsPerUnit) {
    if (Texture) Rect = {0, 0, static_cast<float>(Texture->Width()), static_cast<float>(Texture->Height())};
  }

  std::shared_ptr<Engine::Texture> Texture;
  PixelRect Rect;
  Vec2 Pivot{0.5f, 0.5f};
  float PixelsPerUnit = 100;

  // Texture coordinates of Rect's corners (zero when there is no texture).
  [[nodiscard]] Vec2 UvMin() const {
    if (!Texture || Texture->IsEmpty()) return {0, 0};
    return {Rect.X / Texture->Width(), Rect.Y / Texture->Height()};
  }
  [[nodiscard]] Vec2 UvMax() const {
    if (!Texture || Texture->IsEmpty()) return {0, 0};
    return {(Rect.X + Rect.W) / Texture->Width(), (Rect.Y + Rect.H) / Texture->Height()};
  }
  // Size in world units.
  [[nodiscard]] Vec2 WorldSize() const {
    float ppu = PixelsPerUnit > 0 ? PixelsPerUnit : 100;
    return {Rect.W / ppu, Rect.H / ppu};
  }
};

}  // namespace Engine
