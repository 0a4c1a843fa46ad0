#pragma once
// A UI picture: a sprite (or flat colour without one) stretched over the element's rectangle.
// Filled images draw only FillAmount of it: horizontally from the left or right edge, vertically
// from the bottom or top edge, or as a radial sweep around the centre starting at the bottom,
// right, top or left edge, clockwise by default (progress bars and countdown rings).

#include "engine/ui/Graphic.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

namespace Engine {
class Sprite;
}

namespace Engine::Ui {

enum class ImageType : std::uint8_t { Simple, Filled };
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };
// FillOrigin values per method.
enum class OriginHorizontal : std::uint8_t { Left = 0, Right = 1 };
enum class OriginVertical : std::uint8_t { Bottom = 0, Top = 1 };
enum class Origin360 : std::uint8_t { Bottom = 0, Right = 1, Top = 2, Left = 3 };

}  // namespace Engine::Ui

namespace Engine {
// Authored names (the primary template is in engine/authoring/TypeBuilder.h).
template <class E>
struct EnumNames;
template <>
struct EnumNames<Ui::ImageType> {
  static constexpr std::pair<std::string_view, Ui::ImageType> Values[] = {{"Simple", Ui::ImageType::Simple},
                                                                          {"Filled", Ui::ImageType::Filled}};
};
template <>
struct EnumNames<Ui::FillMethod> {
  static constexpr std::pair<std::string_view, Ui::FillMethod> Values[] = {{"Horizontal", Ui::FillMethod::Horizontal},
                                                                           {"Vertical", Ui::FillMethod::Vertical},
                                                                           {"Radial360", Ui::FillMethod::Radial360}};
};
}  // namespace Engine

namespace Engine::Ui {

class Image : public Graphic {
 public:
  [[nodiscard]] const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
  [[nodiscard]] ImageType Type() const { return _type; }
  void SetType(ImageType type) { _type = type; }
  [[nodiscard]] FillMethod GetFillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod method) { _fillMethod = method; }
  // One of the Origin* values of the fill method (out-of-range values are rejected).
  [[nodiscard]] int FillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(int origin);
  [[nodiscard]] bool FillClockwise() const { return _fillClockwise; }
  void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
  [[nodiscard]] float FillAmount() const { return _fillAmount; }
  // Clamped to [0, 1]; NaN is rejected with an error and the amount kept.
  void SetFillAmount(float amount);
  // Fits the sprite's aspect ratio inside the rectangle instead of stretching it.
  [[nodiscard]] bool PreserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool value) { _preserveAspect = value; }

  void Populate(DrawList& list, const GraphicDrawContext& context) const override;

  static void Describe(auto& t) {
    t.Field("_color", &Image::_color)
        .Field("_raycastTarget", &Image::_raycastTarget)
        .Field("_sprite", &Image::_sprite)
        .Field("_type", &Image::_type)
        .Field("_fillMethod", &Image::_fillMethod)
        .Field("_fillOrigin", &Image::_fillOrigin)
        .Field("_fillClockwise", &Image::_fillClockwise)
        .Field("_fillAmount", &Image::_fillAmount)
        .Field("_preserveAspect", &Image::_preserveAspect);
  }

 private:
  void PopulateRadial(DrawList& list, const std::shared_ptr<Texture>& texture, Vec2 pMin, Vec2 pMax, Vec2 uvMin,
                      Vec2 uvMax, Color tint) const;

  std::shared_ptr<Sprite> _sprite;
  ImageType _type = ImageType::Simple;
  FillMethod _fillMethod = FillMethod::Radial360;
  int _fillOrigin = 0;
  bool _fillClockwise = true;
  float _fillAmount = 1;
  bool _preserveAspect = false;
};

}  // namespace Engine::Ui
