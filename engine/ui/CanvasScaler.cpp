/*
 * Checks the scaling settings and derives the canvas scale from them and the window size. A
 * rejected value leaves the previous setting in place. The scale is either the fixed factor or a
 * blend of the window's width and height ratios to the reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/Log.h"

#include <cmath>

namespace Engine::Ui {

void CanvasScaler::SetReferenceResolution(Vec2 resolution) {
  if (!Math::IsFinite(resolution) || resolution.x <= 0 || resolution.y <= 0) {
    Log::Error("CanvasScaler.SetReferenceResolution: rejected ({}, {}); it must be positive", resolution.x,
               resolution.y);
    return;
  }
  _referenceResolution = resolution;
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  if (std::isnan(match)) {
    Log::Error("CanvasScaler.SetMatchWidthOrHeight: rejected NaN");
    return;
  }
  _matchWidthOrHeight = Math::Clamp01(match);
}

void CanvasScaler::SetScaleFactor(float factor) {
  if (!std::isfinite(factor) || factor <= 0) {
    Log::Error("CanvasScaler.SetScaleFactor: rejected {}; it must be positive", factor);
    return;
  }
  _scaleFactor = factor;
}

float CanvasScaler::ComputeScaleFactor(Vec2 screen) const {
  if (_scaleMode == ScaleMode::ConstantPixelSize) return _scaleFactor > 0 ? _scaleFactor : 1.0f;
  if (!(screen.x > 0 && screen.y > 0) || !Math::IsFinite(screen)) return 1.0f;
  if (!(_referenceResolution.x > 0 && _referenceResolution.y > 0)) return 1.0f;
  // Blending in log space keeps the result symmetric: half-way between x2 and x0.5 is x1.
  float logWidth = std::log2(screen.x / _referenceResolution.x);
  float logHeight = std::log2(screen.y / _referenceResolution.y);
  float match = Math::Clamp01(_matchWidthOrHeight);
  // For a 1080 x 1920 reference and a 2160 x 960 window the logs are 1 and -1, so match 0 gives 2,
  // match 0.5 gives 1 and match 1 gives 0.5.
  return std::exp2(Math::Lerp(logWidth, logHeight, match));
}

}  // namespace Engine::Ui
