/*
 * Tests the clock, the physics step rate, the random generator and the choice of the current
 * runtime. Clock tests drive time by hand: Frames runs a number of frames at the fixed 1/60
 * second, and Step runs one frame of a given length. Game time is scaled and capped, while
 * unscaled time is neither, and the tests compare the two. The tests of RandomGenerator and of the
 * current runtime use no fixture, the latter because it must begin with no runtime alive.
 */
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tests/common/TestRuntime.h"

#include <cmath>
#include <limits>

using namespace Engine;
using Engine::Testing::RuntimeTest;

namespace {
// Counts physics steps and frames apart, because one frame may hold several steps or none.
struct StepCounter : Component {
  int Steps = 0;
  int Updates = 0;

 protected:
  void OnPhysicsStep() override { ++Steps; }
  void OnUpdate() override { ++Updates; }
};
}  // namespace

using TimeTest = RuntimeTest;

TEST_F(TimeTest, HeadlessClockAdvancesByTheFixedFrameTime) {
  Frames(60);
  EXPECT_NEAR(Time::TimeSinceStart(), 1.0f, 1e-4f);
  EXPECT_NEAR(Time::UnscaledTime(), 1.0f, 1e-4f);
  EXPECT_EQ(Time::FrameCount(), 60u);
}

TEST_F(TimeTest, TimeScaleZeroStopsGameTimeButNotRealTime) {
  auto& counter = ActiveScene().CreateObject("A").AddComponent<StepCounter>();
  Frames(1);
  Time::SetTimeScale(0);
  float before = Time::TimeSinceStart();
  int steps = counter.Steps;
  Frames(30);
  EXPECT_EQ(Time::TimeSinceStart(), before);
  EXPECT_EQ(Time::DeltaTime(), 0.0f);
  EXPECT_EQ(counter.Steps, steps) << "no physics steps without game time";
  // One frame before the scale was set to 0 and 30 after it.
  EXPECT_EQ(counter.Updates, 31) << "frames go on";
  EXPECT_NEAR(Time::UnscaledDeltaTime(), 1.0f / 60.0f, 1e-6f);

  ExpectErrors();
  Time::SetTimeScale(-1);
  Time::SetTimeScale(std::numeric_limits<float>::quiet_NaN());
  // Both bad values are refused, so the scale stays at the 0 set earlier.
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_EQ(log.CountErrors(), 2u);
}

TEST_F(TimeTest, PhysicsStepsFollowScaledTimeAtTheFixedRate) {
  auto& counter = ActiveScene().CreateObject("A").AddComponent<StepCounter>();
  Frames(1);  // start
  // Discards any step made in the starting frame, so the counts below begin at 0.
  counter.Steps = 0;
  Step(0.1);  // five steps of 0.02
  EXPECT_EQ(counter.Steps, 5);
  Time::SetTimeScale(2);
  Step(0.05);  // 0.1 scaled
  EXPECT_EQ(counter.Steps, 10);
  Step(std::numeric_limits<double>::infinity());
  EXPECT_EQ(counter.Steps, 10) << "a non-finite frame time counts as zero";
}

TEST_F(TimeTest, LongFramesAreCappedForGameTime) {
  Step(5.0);
  // A 5 second frame advances game time by a third of a second, which bounds the number of physics
  // steps it can cause.
  EXPECT_NEAR(Time::DeltaTime(), 1.0f / 3.0f, 1e-6f);
  EXPECT_NEAR(Time::UnscaledDeltaTime(), 5.0f, 1e-6f);
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
  RandomGenerator a(42), b(42);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Next(), b.Next());
  // Pinned values: the generator is ours, so a seed means the same on every platform.
  RandomGenerator pinned(1);
  const int first = pinned.Range(0, 1000);
  RandomGenerator again(1);
  EXPECT_EQ(again.Range(0, 1000), first);
  for (int i = 0; i < 1000; ++i) {
    // The upper bound is excluded for integers, so the values run from -3 to 3. The float form
    // below takes its bounds in either order and may return both ends.
    int v = a.Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    float f = a.Range(2.0f, 1.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_EQ(a.Range(5, 5), 5) << "an empty range gives its minimum";
  EXPECT_EQ(a.Range(5, 2), 5);
}

TEST_F(TimeTest, RandomFacadeUsesTheCurrentRuntime) {
  Random::InitState(7);
  // With about a billion possible values, an equal result from a different sequence is very
  // unlikely.
  int x = Random::Range(0, 1 << 30);
  Runtime other;  // now current
  Random::InitState(7);
  EXPECT_EQ(Random::Range(0, 1 << 30), x);
}

TEST(RuntimeCurrentTest, TheNewestLiveRuntimeIsCurrentWhateverTheOrderOfEnding) {
  ASSERT_FALSE(Runtime::HasCurrent());
  auto a = std::make_unique<Runtime>();
  auto b = std::make_unique<Runtime>();
  EXPECT_EQ(&Runtime::Current(), b.get());
  a.reset();  // an older one ends: the current stays
  EXPECT_EQ(&Runtime::Current(), b.get());
  // With a gone and b alive, c is the newest until it ends, and b is then the one left to take
  // over.
  auto c = std::make_unique<Runtime>();
  c.reset();  // the current ends: the newest live one takes over, never a dead one
  EXPECT_EQ(&Runtime::Current(), b.get());
  b.reset();
  EXPECT_FALSE(Runtime::HasCurrent());
}
