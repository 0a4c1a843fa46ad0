/*
 * Reads the current runtime's clock afresh on every call, so results follow whichever runtime is
 * current, and narrows the clock's values to float.
 */
#include "engine/core/Time.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <cmath>

namespace Engine::Time {

namespace {
Clock& C() {
  return Runtime::Current().GetClock();
}
}  // namespace

float TimeSinceStart() {
  return static_cast<float>(C().Time);
}
float DeltaTime() {
  return static_cast<float>(C().DeltaTime);
}
float UnscaledTime() {
  return static_cast<float>(C().UnscaledTime);
}
float UnscaledDeltaTime() {
  return static_cast<float>(C().UnscaledDeltaTime);
}
float FixedDeltaTime() {
  return static_cast<float>(C().FixedDeltaTime);
}
float TimeScale() {
  return static_cast<float>(C().TimeScale);
}
std::uint64_t FrameCount() {
  return C().FrameCount;
}

// Zero passes and stops scaled time. NaN needs the isfinite test, since it compares false with
// everything and would slip past scale < 0.
void SetTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0) {
    Log::Error("Time.SetTimeScale: {} is not a valid time scale; kept {}", scale, C().TimeScale);
    return;
  }
  C().TimeScale = scale;
}

}  // namespace Engine::Time
