#pragma once
// Facts about the running program, as game code asks them: build kind, target frame rate, quit,
// and the screen (size in pixels and the safe area that notches and rounded corners leave).
// The settings behind these calls belong to the current runtime (ApplicationSettings, one of its
// services), so a new runtime starts with the build's own kind and no frame-rate target. Asked
// while no runtime exists, the getters answer those defaults.

#include <cstdint>

namespace Engine {

// What Application's calls set, per runtime.
struct ApplicationSettings {
  int DevelopmentBuildOverride = -1;  // -1: the build's own kind, 0: release, 1: development
  int TargetFrameRate = -1;
};

namespace Application {

// Development builds keep saves plain and log more; release builds do not. Set at build time
// (SCRUBIN_DEV_BUILD, on for Debug builds); tests may override it.
[[nodiscard]] bool IsDevelopmentBuild();
void SetDevelopmentBuildOverride(int value);  // -1: back to the build's own kind, 0: release, 1: development
// There is no authoring editor in this engine; kept so game code can ask the question.
[[nodiscard]] constexpr bool IsEditor() {
  return false;
}
// Frames per second the host aims for; -1 lets it run at the display's rate.
[[nodiscard]] int TargetFrameRate();
void SetTargetFrameRate(int fps);
// Asks the host to stop after the current frame.
void Quit();

}  // namespace Application

namespace Screen {

struct SafeRect {
  float X = 0, Y = 0, Width = 0, Height = 0;  // pixels, y up
};

[[nodiscard]] int Width();
[[nodiscard]] int Height();
// The part of the screen no notch, rounded corner or system bar covers: the screen minus the
// safe-area insets, clamped to the screen (an inset larger than the screen leaves an empty rect).
// The whole screen on desktop and in browsers without insets.
[[nodiscard]] SafeRect SafeArea();
// Sets the insets in pixels from each edge (y up: bottom is the lower edge). Negative or
// non-finite values are rejected with an error and the previous insets kept. The host calls it
// when the device reports its insets; tests call it to stand in for a notched phone.
void SetSafeAreaInsets(float left, float bottom, float right, float top);

}  // namespace Screen

}  // namespace Engine
