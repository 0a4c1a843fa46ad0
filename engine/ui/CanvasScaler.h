#pragma once
// Scales a root canvas to the window. With ScaleWithScreenSize the canvas keeps a reference
// layout (the game's is 1080 x 1920 portrait) and scales by the width ratio, the height ratio or
// a blend of the two in log space (MatchWidthOrHeight 0 = width, 1 = height), so layouts keep
// their proportions on any window. ConstantPixelSize uses ScaleFactor as given.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace Engine::Ui {

enum class ScaleMode : std::uint8_t { ConstantPixelSize, ScaleWithScreenSize };

}  // namespace Engine::Ui

namespace Engine {
// Authored names (the primary template is in engine/authoring/TypeBuilder.h).
template <class E>
struct EnumNames;
template <>
struct EnumNames<Ui::ScaleMode> {
  static constexpr std::pair<std::string_view, Ui::ScaleMode> Values[] = {
      {"ConstantPixelSize", Ui::ScaleMode::ConstantPixelSize},
      {"ScaleWithScreenSize", Ui::ScaleMode::ScaleWithScreenSize}};
};
}  // namespace Engine

namespace Engine::Ui {

class CanvasScaler : public Component {
 public:
  [[nodiscard]] ScaleMode GetScaleMode() const { return _scaleMode; }
  void SetScaleMode(ScaleMode mode) { _scaleMode = mode; }
  [[nodiscard]] Vec2 ReferenceResolution() const { return _referenceResolution; }
  // Both components must be finite and positive; otherwise rejected with an error.
  void SetReferenceResolution(Vec2 resolution);
  [[nodiscard]] float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
  // Clamped to [0, 1]; NaN rejected.
  void SetMatchWidthOrHeight(float match);
  [[nodiscard]] float ScaleFactor() const { return _scaleFactor; }
  // ConstantPixelSize's factor; must be finite and positive.
  void SetScaleFactor(float factor);

  // Canvas units to pixels for a window of `screen` pixels (1 for a window without area).
  [[nodiscard]] float ComputeScaleFactor(Vec2 screen) const;

  static void Describe(auto& t) {
    t.Field("_scaleMode", &CanvasScaler::_scaleMode)
        .Field("_referenceResolution", &CanvasScaler::_referenceResolution)
        .Field("_matchWidthOrHeight", &CanvasScaler::_matchWidthOrHeight)
        .Field("_scaleFactor", &CanvasScaler::_scaleFactor);
  }

 private:
  ScaleMode _scaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 _referenceResolution{1080, 1920};
  float _matchWidthOrHeight = 0;
  float _scaleFactor = 1;
};

}  // namespace Engine::Ui
