#pragma once
// Frame pacing of the hosts: frames start at most MAX_FRAME_RATE times a second (fewer when
// Application::TargetFrameRate asks for fewer), whatever the display's refresh rate. A phone
// that refreshes at 120 Hz gets the same 60 frames as a desktop monitor and half the battery
// drain; a desktop window that skips presenting an unchanged frame (so vsync no longer paces
// it) still runs 60 frames, not thousands.
//
// The schedule is a fixed grid of frame starts: a late frame does not pull the next ones
// forward, and a host that fell behind by more than a frame starts a fresh grid instead of
// running a burst of frames to catch up. Time is passed in, so tests drive it by hand.

#include <chrono>

namespace Engine::Platform {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int MAX_FRAME_RATE = 60;

  // The frame period for a target rate (-1 or anything above the cap: the cap).
  [[nodiscard]] static Clock::duration PeriodFor(int targetFrameRate);

  // Desktop: called when a frame is done; how long to sleep before the next frame starts.
  [[nodiscard]] Clock::duration WaitBeforeNextFrame(Clock::time_point now, Clock::duration period);
  // Browser: called from every animation callback; true when a frame should run in this one.
  // A callback that comes up to a quarter period early still runs the frame, so a 60 Hz
  // display's jitter never halves the rate.
  [[nodiscard]] bool FrameDue(Clock::time_point now, Clock::duration period);

 private:
  bool _started = false;
  Clock::time_point _nextStart{};
};

}  // namespace Engine::Platform
