/*
 * Answers questions about the build, the frame rate and the screen from state held by the current
 * runtime, and checks or normalises new values before storing them. Settings are read through
 * CurrentSettings, which falls back to defaults, and changed through SettingsToChange, which works
 * on the current runtime's own copy. Quit and the Screen functions use the current runtime
 * directly.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// The current runtime's settings when it has set any; the defaults otherwise.
const ApplicationSettings& CurrentSettings() {
  static const ApplicationSettings DEFAULTS;
  const ApplicationSettings* set =
      Runtime::HasCurrent() ? Runtime::Current().FindService<ApplicationSettings>() : nullptr;
  return set != nullptr ? *set : DEFAULTS;
}
ApplicationSettings& SettingsToChange() {
  return Runtime::Current().Service<ApplicationSettings>();
}
}  // namespace

namespace Application {

bool IsDevelopmentBuild() {
  const int forced = CurrentSettings().DevelopmentBuildOverride;
  if (forced >= 0) return forced == 1;
#ifdef SCRUBIN_DEV_BUILD
  return true;
#else
  return false;
#endif
}

void SetDevelopmentBuildOverride(int value) {
  // Folds any int into the three stored states, so -5 becomes -1 and 7 becomes 1;
  // IsDevelopmentBuild relies on this when it compares with 1.
  SettingsToChange().DevelopmentBuildOverride = value < 0 ? -1 : (value ? 1 : 0);
}

int TargetFrameRate() {
  return CurrentSettings().TargetFrameRate;
}

void SetTargetFrameRate(int fps) {
  // -1 passes as "no target" and 1000 is the highest rate taken; 0, -2 and 1001 are refused.
  if (fps == 0 || fps < -1 || fps > 1000) {
    Log::Error("Application.SetTargetFrameRate: {} is not a frame rate; kept {}", fps, TargetFrameRate());
    return;
  }
  SettingsToChange().TargetFrameRate = fps;
}

void Quit() {
  Runtime::Current().RequestQuit();
}

}  // namespace Application

namespace Screen {

int Width() {
  return Runtime::Current().Screen.Width;
}
int Height() {
  return Runtime::Current().Screen.Height;
}
SafeRect SafeArea() {
  const auto& s = Runtime::Current().Screen;
  const float w = static_cast<float>(std::max(s.Width, 0));
  const float h = static_cast<float>(std::max(s.Height, 0));
  // The near insets are cut to the screen first, then the far ones come off the rest. At width
  // 100, insets of 30 left and 80 right give x = 30 and a width of -10, raised to 0.
  const float x = std::min(s.SafeInsetLeft, w);
  const float y = std::min(s.SafeInsetBottom, h);
  return {x, y, std::max(0.0f, w - x - s.SafeInsetRight), std::max(0.0f, h - y - s.SafeInsetTop)};
}

void SetSafeAreaInsets(float left, float bottom, float right, float top) {
  // All four are checked before the first is stored, so one bad value cannot leave a mixed set.
  // NaN needs the isfinite test, as NaN < 0 is false.
  for (float v : {left, bottom, right, top}) {
    if (!std::isfinite(v) || v < 0) {
      Log::Error("Screen.SetSafeAreaInsets: ({}, {}, {}, {}) are not insets; kept the previous ones", left, bottom,
                 right, top);
      return;
    }
  }
  auto& s = Runtime::Current().Screen;
  s.SafeInsetLeft = left;
  s.SafeInsetBottom = bottom;
  s.SafeInsetRight = right;
  s.SafeInsetTop = top;
}

}  // namespace Screen

}  // namespace Engine
