#include "engine/ui/Image.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine::Ui {

namespace {

struct SpriteView {
  std::shared_ptr<Engine::Texture> Texture;
  Vec2 UvMin{0, 0};
  Vec2 UvMax{1, 1};
  Vec2 Size{0, 0};  // pixels; zero when unknown (no aspect to preserve)
};

SpriteView ViewOf(const std::shared_ptr<Sprite>& sprite) {
  if (!sprite || !sprite->Texture || sprite->Texture->IsEmpty()) return {};
  return {sprite->Texture, sprite->UvMin(), sprite->UvMax(), {sprite->Rect.W, sprite->Rect.H}};
}

// Point on the border of the square [-1, 1]^2 in direction `angle` (radians).
Vec2 SquareBorder(float angle) {
  Vec2 d{std::cos(angle), std::sin(angle)};
  float m = std::max(std::abs(d.x), std::abs(d.y));
  return d / m;
}

}  // namespace

void Image::SetFillOrigin(int origin) {
  int limit = _fillMethod == FillMethod::Radial360 ? 3 : 1;
  if (origin < 0 || origin > limit) {
    Log::Error("Image.SetFillOrigin: {} is not an origin of this fill method on '{}'", origin, Name());
    return;
  }
  _fillOrigin = origin;
}

void Image::SetFillAmount(float amount) {
  if (std::isnan(amount)) {
    Log::Error("Image.SetFillAmount: rejected NaN on '{}'", Name());
    return;
  }
  _fillAmount = Math::Clamp01(amount);
}

void Image::Populate(DrawList& list, const GraphicDrawContext& context) const {
  SpriteView sprite = ViewOf(_sprite);
  Color tint = DrawColor();
  tint.A *= context.Alpha;
  if (tint.A <= 0) return;
  Vec2 pMin{context.Rect.X, context.Rect.Y};
  Vec2 pMax = pMin + Vec2(context.Rect.W, context.Rect.H);
  if (context.Rect.W <= 0 || context.Rect.H <= 0) return;
  if (_preserveAspect && sprite.Size.x > 0 && sprite.Size.y > 0) {
    Vec2 size = pMax - pMin;
    float scale = std::min(size.x / sprite.Size.x, size.y / sprite.Size.y);
    Vec2 fitted = sprite.Size * scale;
    pMin += (size - fitted) * 0.5f;
    pMax = pMin + fitted;
  }
  if (_type == ImageType::Simple || _fillAmount >= 1) {
    EmitQuad(list, sprite.Texture, pMin, pMax, sprite.UvMin, sprite.UvMax, tint);
    return;
  }
  if (_fillAmount <= 0) return;
  if (_fillMethod == FillMethod::Radial360) {
    PopulateRadial(list, sprite.Texture, pMin, pMax, sprite.UvMin, sprite.UvMax, tint);
    return;
  }
  // Linear fills cut the quad and its uvs at the same fraction.
  int axis = _fillMethod == FillMethod::Horizontal ? 0 : 1;
  Vec2 qMin = pMin, qMax = pMax, uMin = sprite.UvMin, uMax = sprite.UvMax;
  if (_fillOrigin == 0) {
    qMax[axis] = Math::Lerp(pMin[axis], pMax[axis], _fillAmount);
    uMax[axis] = Math::Lerp(sprite.UvMin[axis], sprite.UvMax[axis], _fillAmount);
  } else {
    qMin[axis] = Math::Lerp(pMax[axis], pMin[axis], _fillAmount);
    uMin[axis] = Math::Lerp(sprite.UvMax[axis], sprite.UvMin[axis], _fillAmount);
  }
  EmitQuad(list, sprite.Texture, qMin, qMax, uMin, uMax, tint);
}

void Image::PopulateRadial(DrawList& list, const std::shared_ptr<Texture>& texture, Vec2 pMin, Vec2 pMax, Vec2 uvMin,
                           Vec2 uvMax, Color tint) const {
  constexpr float PI = 3.14159265358979f;
  // Angles of the origins (bottom, right, top, left) in the unit square, counter-clockwise.
  static constexpr std::array<float, 4> ORIGIN_ANGLES = {-0.5f * PI, 0.0f, 0.5f * PI, PI};
  float start = ORIGIN_ANGLES[static_cast<std::size_t>(std::clamp(_fillOrigin, 0, 3))];
  float sweep = _fillAmount * 2 * PI * (_fillClockwise ? -1.0f : 1.0f);
  float end = start + sweep;

  // The sector's rim in the unit square: its two ends and every corner between them, so the fan
  // follows the rectangle's outline exactly.
  std::array<Vec2, 8> rim{};
  std::size_t count = 0;
  rim[count++] = SquareBorder(start);
  float step = PI / 2;
  float dir = _fillClockwise ? -1.0f : 1.0f;
  // First corner angle (odd multiple of 45 degrees) strictly beyond `start` in the sweep direction.
  float k = dir > 0 ? std::floor((start - PI / 4) / step) + 1 : std::ceil((start - PI / 4) / step) - 1;
  for (float corner = PI / 4 + k * step; dir * (end - corner) > 0 && count < rim.size() - 1; corner += dir * step)
    rim[count++] = SquareBorder(corner);
  rim[count++] = SquareBorder(end);

  std::array<Vec2, 9> points{};
  std::array<Vec2, 9> uvs{};
  Vec2 center = (pMin + pMax) * 0.5f, half = (pMax - pMin) * 0.5f;
  Vec2 uvCenter = (uvMin + uvMax) * 0.5f, uvHalf = (uvMax - uvMin) * 0.5f;
  points[0] = center;
  uvs[0] = uvCenter;
  for (std::size_t i = 0; i < count; ++i) {
    points[i + 1] = center + rim[i] * half;
    uvs[i + 1] = uvCenter + rim[i] * uvHalf;
  }
  EmitFan(list, texture, points.data(), uvs.data(), count + 1, tint);
}

}  // namespace Engine::Ui
