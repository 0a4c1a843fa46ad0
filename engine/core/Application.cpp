#include "engine/core/Application.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

namespace {
int g_devOverride = -1;
int g_targetFrameRate = -1;
}  // namespace

namespace Application {

bool IsDevelopmentBuild() {
  if (g_devOverride >= 0) return g_devOverride == 1;
#ifdef SCRUBIN_DEV_BUILD
  return true;
#else
  return false;
#endif
}

void SetDevelopmentBuildOverride(int value) { g_devOverride = value < 0 ? -1 : (value ? 1 : 0); }

int TargetFrameRate() { return g_targetFrameRate; }

void SetTargetFrameRate(int fps) {
  if (fps == 0 || fps < -1 || fps > 1000) {
    Log::Error("Application.SetTargetFrameRate: {} is not a frame rate; kept {}", fps, g_targetFrameRate);
    return;
  }
  g_targetFrameRate = fps;
}

void Quit() { Runtime::Current().RequestQuit(); }

}  // namespace Application

namespace Screen {

int Width() { return Runtime::Current().Screen.Width; }
int Height() { return Runtime::Current().Screen.Height; }
SafeRect SafeArea() {
  const auto& s = Runtime::Current().Screen;
  return {0, 0, static_cast<float>(s.Width), static_cast<float>(s.Height)};
}

}  // namespace Screen

}  // namespace Engine
