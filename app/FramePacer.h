#pragma once
// Keeps a frame loop in step with real time: after each frame, how long to sleep so frames start
// one budget apart. The schedule runs on its own deadlines rather than on each frame's length, so
// short sleeps do not add up to drift; a loop that fell more than a frame behind (a stall, a
// debugger) starts a fresh schedule instead of rushing to catch up.

#include <chrono>

namespace App {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // `budgetSeconds` per frame; 0 or less (or not a number) never sleeps.
  explicit FramePacer(double budgetSeconds);

  // The first frame starts now (without it the schedule starts at the first Next).
  void Start(Clock::time_point now);

  // Call once per frame after it ran, with the current time; returns how long to sleep before the
  // next frame (zero when it is already late).
  [[nodiscard]] Clock::duration Next(Clock::time_point now);

  [[nodiscard]] Clock::duration Budget() const { return _budget; }

 private:
  Clock::duration _budget{0};
  Clock::time_point _deadline{};
  bool _started = false;
};

}  // namespace App
