#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using App::FramePacer;
using namespace std::chrono_literals;

namespace {

TEST(FramePacerTest, SleepsTheRestOfEachFrameOnAScheduleThatDoesNotDrift) {
  FramePacer pacer(0.010);
  FramePacer::Clock::time_point t{};
  pacer.Start(t);
  // Frames that take 4 ms sleep 6 ms: every frame starts 10 ms after the one before.
  EXPECT_EQ(pacer.Next(t + 4ms), 6ms);
  EXPECT_EQ(pacer.Next(t + 14ms), 6ms);
  // A sleep that overslept by 1 ms is taken out of the next one.
  EXPECT_EQ(pacer.Next(t + 25ms), 5ms);
  // A frame a little late runs the next one at once and keeps the schedule.
  EXPECT_EQ(pacer.Next(t + 43ms), 0ms);
  EXPECT_EQ(pacer.Next(t + 44ms), 6ms);
}

TEST(FramePacerTest, AStallStartsAFreshScheduleInsteadOfRushing) {
  FramePacer pacer(0.010);
  FramePacer::Clock::time_point t{};
  pacer.Start(t);
  EXPECT_EQ(pacer.Next(t + 1ms), 9ms);
  EXPECT_EQ(pacer.Next(t + 500ms), 0ms);   // half a second stuck
  EXPECT_EQ(pacer.Next(t + 502ms), 8ms);   // then paced again from there, no burst of frames
}

TEST(FramePacerTest, NoBudgetNeverSleeps) {
  for (double budget : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    FramePacer pacer(budget);
    EXPECT_EQ(pacer.Next(FramePacer::Clock::time_point{}), 0ms) << budget;
    EXPECT_EQ(pacer.Next(FramePacer::Clock::time_point{} + 1ms), 0ms) << budget;
  }
}

}  // namespace
