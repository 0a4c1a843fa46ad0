#pragma once
// Time of the current frame, read from the current runtime's clock (see Runtime.h).
// Scaled time stops at time scale 0; unscaled ("real") time never does.

#include <cstdint>

namespace Engine::Time {

// Scaled seconds since the start.
[[nodiscard]] float TimeSinceStart();
// Scaled seconds of this frame (the fixed step inside physics steps).
[[nodiscard]] float DeltaTime();
[[nodiscard]] float UnscaledTime();
[[nodiscard]] float UnscaledDeltaTime();
[[nodiscard]] float FixedDeltaTime();
[[nodiscard]] float TimeScale();
// Negative or non-finite scales are rejected (logged) and the previous scale is kept.
void SetTimeScale(float scale);
[[nodiscard]] std::uint64_t FrameCount();

}  // namespace Engine::Time
