#include "app/FramePacer.h"

#include <cmath>

namespace App {

FramePacer::FramePacer(double budgetSeconds) {
  if (std::isfinite(budgetSeconds) && budgetSeconds > 0)
    _budget = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(budgetSeconds));
}

void FramePacer::Start(Clock::time_point now) {
  _started = true;
  _deadline = now;
}

FramePacer::Clock::duration FramePacer::Next(Clock::time_point now) {
  if (_budget <= Clock::duration::zero()) return Clock::duration::zero();
  if (!_started) {
    _started = true;
    _deadline = now;
  }
  _deadline += _budget;
  if (now >= _deadline) {
    // Late: by more than a whole frame, begin a new schedule from now.
    if (now - _deadline >= _budget) _deadline = now;
    return Clock::duration::zero();
  }
  return _deadline - now;
}

}  // namespace App
