// Frame pacing: at most 60 frames a second on any display, a fixed grid of frame starts, no burst
// after a stall; and a window presented only when a frame was drawn.
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "tests/common/TestRuntime.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

using namespace Engine;
using namespace Engine::Platform;
using namespace std::chrono_literals;

namespace {

using Clock = FramePacer::Clock;

TEST(FramePacerTest, ThePeriodIsCappedAtSixtyFramesASecond) {
  const struct {
    int Target;
    double Hz;
  } cases[] = {{-1, 60}, {60, 60}, {120, 60}, {1000, 60}, {30, 30}, {1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Target);
    EXPECT_NEAR(std::chrono::duration<double>(FramePacer::PeriodFor(c.Target)).count(), 1.0 / c.Hz, 1e-6);
  }
}

TEST(FramePacerTest, DesktopFramesStartOnAFixedGridAndAStallStartsAFreshOne) {
  FramePacer pacer;
  const Clock::duration period = 10ms;
  Clock::time_point t{};
  EXPECT_EQ(pacer.WaitBeforeNextFrame(t + 2ms, period), 10ms);  // frame 1 took 2 ms
  // Frame 2 started at 12 ms and took 3: the next start is 22 ms, not 25.
  EXPECT_EQ(pacer.WaitBeforeNextFrame(t + 15ms, period), 7ms);
  // A late frame (ends at 23 ms, after its successor's start) does not wait and is not made up.
  EXPECT_EQ(pacer.WaitBeforeNextFrame(t + 33ms, period), 0ms);
  EXPECT_EQ(pacer.WaitBeforeNextFrame(t + 34ms, period), 8ms);
  // Far behind (a stall of 100 ms): no burst of frames to catch up, the grid restarts from now.
  EXPECT_EQ(pacer.WaitBeforeNextFrame(t + 150ms, period), 0ms);
  EXPECT_EQ(pacer.WaitBeforeNextFrame(t + 151ms, period), 9ms);
}

TEST(FramePacerTest, BrowserCallbacksRunSixtyFramesOnFastAndJitteryDisplays) {
  const Clock::duration period = FramePacer::PeriodFor(-1);
  const struct {
    const char* What;
    double CallbackHz;
    double Jitter;  // fraction of a callback interval, alternating early and late
    int Expected;   // frames in one second of callbacks
  } cases[] = {{"120 Hz", 120, 0, 60}, {"60 Hz", 60, 0, 60}, {"60 Hz with jitter", 60, 0.1, 60},
               {"144 Hz", 144, 0, 60}, {"30 Hz", 30, 0, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    FramePacer pacer;
    int frames = 0;
    const int callbacks = static_cast<int>(c.CallbackHz);
    for (int i = 0; i < callbacks; ++i) {
      double at = (i + ((i % 2 == 0) ? c.Jitter : -c.Jitter)) / c.CallbackHz;
      if (pacer.FrameDue(Clock::time_point{} + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(at)),
                         period))
        ++frames;
    }
    EXPECT_NEAR(frames, c.Expected, 1);
  }
}

class PresentTest : public Testing::RuntimeTest {};

TEST_F(PresentTest, AWindowIsPresentedOnlyWhenAFrameWasDrawn) {
  // SDL's dummy video driver: a real window and software renderer with no display.
  const char* previous = std::getenv("SDL_VIDEODRIVER");
  const std::string kept = previous != nullptr ? previous : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  WindowOptions options;
  options.Width = 64;
  options.Height = 64;
  options.VSync = false;
  auto host = Host::CreateWindowed(options);
  if (previous != nullptr) {
    setenv("SDL_VIDEODRIVER", kept.c_str(), 1);
  } else {
    unsetenv("SDL_VIDEODRIVER");
  }
  if (!host) GTEST_SKIP() << "SDL has no dummy video driver here";
  host->Install(*runtime);
  SceneObject& o = ActiveScene().CreateObject("Camera");
  Camera& camera = o.AddComponent<Camera>();
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    host->Present(*runtime);
  }
  EXPECT_EQ(host->PresentCount(), 1u);
  camera.BackgroundColor = Color::Black();
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    host->Present(*runtime);
  }
  EXPECT_EQ(host->PresentCount(), 2u);
  // Lost window contents (exposed) draw and present once more.
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  host->HandleEvent(*runtime, exposed);
  Frames(1);
  host->Present(*runtime);
  EXPECT_EQ(host->PresentCount(), 3u);
  runtime.reset();  // the runtime goes before the host whose renderer it draws with
}

}  // namespace
