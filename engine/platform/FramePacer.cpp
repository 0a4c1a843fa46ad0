/*
 * Spaces frames on a grid of start times, by telling one caller how long to sleep and another
 * whether a frame is due. Both methods share the same grid state.
 */
#include "engine/platform/FramePacer.h"

namespace Engine::Platform {

FramePacer::Clock::duration FramePacer::PeriodFor(int targetFrameRate) {
  int rate = targetFrameRate > 0 && targetFrameRate < MAX_FRAME_RATE ? targetFrameRate : MAX_FRAME_RATE;
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
}

FramePacer::Clock::duration FramePacer::WaitBeforeNextFrame(Clock::time_point now, Clock::duration period) {
  if (!_started) {
    _started = true;
    // With a period of 16 ms, a first call at 0 waits 16; a call at 20 moves the start to 32 and
    // waits 12.
    _nextStart = now + period;
  } else {
    _nextStart += period;
    if (now - _nextStart > period) _nextStart = now;  // far behind: start a fresh grid
  }
  return _nextStart > now ? _nextStart - now : Clock::duration::zero();
}

bool FramePacer::FrameDue(Clock::time_point now, Clock::duration period) {
  if (!_started) {
    _started = true;
    _nextStart = now + period;
    return true;
  }
  if (now + period / 4 < _nextStart) return false;
  _nextStart += period;
  if (now - _nextStart > period) _nextStart = now + period;
  return true;
}

}  // namespace Engine::Platform
