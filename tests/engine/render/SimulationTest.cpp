// Particles and trails simulate without drawing (null backend): counts, lifetimes, stop/clear
// with children, the force field, trail points and Clear.
#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSystem.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Shared setup for the particle and trail tests. They advance time with Frames, at 60 frames to
// the second, so 30 frames are half a second of simulation.
class SimulationTest : public Testing::RuntimeTest {
 protected:
  // Turns off automatic play, continuous emission and start speed, so a test sees only the
  // particles it asks for, and they move only if it gives them a speed or a force. The fixed seed
  // keeps runs repeatable.
  ParticleEffect& Effect(SceneObject& o) {
    auto& e = o.AddComponent<ParticleEffect>();
    e.PlayOnAwake = false;
    e.EmissionRate = 0;
    e.StartSpeed = 0;
    e.Seed = 42;
    return e;
  }
};

TEST_F(SimulationTest, BurstsEmitOnceAndParticlesDieAtTheEndOfTheirLifetime) {
  SceneObject& o = ActiveScene().CreateObject("Poof");
  auto& e = Effect(o);
  // Each burst is a time in seconds and a count: 12 at the start, 3 more at 0.5 s.
  e.Bursts = {{0, 12}, {0.5f, 3}};
  e.StartLifetime = 1;
  e.Duration = 2;
  e.Play();
  // The burst at time 0 is emitted inside Play, before any frame has run.
  EXPECT_EQ(e.ParticleCount(), 12);
  Frames(29);  // 0.483 s
  EXPECT_EQ(e.ParticleCount(), 12);
  // 31 frames are 0.517 s, just past the second burst: 12 + 3 = 15.
  Frames(2);
  EXPECT_EQ(e.ParticleCount(), 15);
  Frames(30);  // the first burst is past its second of life
  EXPECT_EQ(e.ParticleCount(), 3);
  // 121 frames are 2.017 s. The last three died at about 1.5 s and the duration of 2 s is over, so
  // the effect has stopped by itself.
  Frames(60);
  EXPECT_EQ(e.ParticleCount(), 0);
  EXPECT_FALSE(e.IsPlaying());
}

TEST_F(SimulationTest, ContinuousEmissionFollowsTheRateAndRespectsTheLimit) {
  SceneObject& o = ActiveScene().CreateObject("Blood");
  auto& e = Effect(o);
  e.EmissionRate = 30;
  e.Looping = true;
  // Far longer than the test runs, so no particle dies and the count shows emission alone.
  e.StartLifetime = 10;
  e.Play();
  Frames(60);
  EXPECT_NEAR(e.ParticleCount(), 30, 1);
  // Lowering the limit removes the surplus at once, from about 30 to 20, without waiting for a
  // frame.
  e.SetMaxParticles(20);
  EXPECT_EQ(e.ParticleCount(), 20);
  // At 30 a second this half second would add 15 more; the full effect takes none of them.
  Frames(30);
  EXPECT_EQ(e.ParticleCount(), 20);
}

TEST_F(SimulationTest, StopEmittingLetsParticlesFadeWhileStopAndClearRemovesThemWithChildren) {
  SceneObject& parent = ActiveScene().CreateObject("Blood");
  SceneObject& child = parent.CreateChild("Drops");
  auto& a = Effect(parent);
  auto& b = Effect(child);
  for (ParticleEffect* e : {&a, &b}) {
    e->EmissionRate = 60;
    e->Looping = true;
    e->StartLifetime = 0.5f;
  }
  a.Play();  // children included
  // A third of a second is shorter than the 0.5 s lifetime, so nothing has died when the count is
  // taken.
  Frames(20);
  EXPECT_TRUE(b.IsEmitting());
  int live = b.ParticleCount();
  EXPECT_GT(live, 0);
  a.Stop();
  EXPECT_FALSE(a.IsEmitting());
  EXPECT_FALSE(b.IsEmitting());
  EXPECT_EQ(b.ParticleCount(), live);  // still there, fading
  // 31 frames are 0.517 s, so even a particle born just before Stop has outlived its 0.5 s.
  Frames(31);
  EXPECT_EQ(b.ParticleCount(), 0);

  a.Play();
  Frames(10);
  a.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(a.ParticleCount(), 0);
  EXPECT_EQ(b.ParticleCount(), 0);
  // Without children only the parent stops.
  a.Play();
  Frames(5);
  a.Stop(false, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(a.ParticleCount(), 0);
  EXPECT_GT(b.ParticleCount(), 0);
}

TEST_F(SimulationTest, ForceFieldPullsParticlesAndMovesWithItsObject) {
  SceneObject& source = ActiveScene().CreateObject("Blood");
  auto& e = Effect(source);
  e.StartLifetime = 5;
  e.Bursts = {{0, 20}};
  SceneObject& tip = ActiveScene().CreateObject("Tip");
  tip.GetTransform().SetPosition({2, 0, 0});
  auto& field = tip.AddComponent<ParticleForceField>();
  field.Strength = 20;
  field.Range = 5;
  e.Play();
  Frames(10);
  // The particles start at x = 0 without speed, so a positive x can come only from the field, 2
  // units away and within its range of 5.
  for (const auto& p : e.Particles()) EXPECT_GT(p.Position.x, 0);
  // Out of range, nothing pulls.
  tip.GetTransform().SetPosition({100, 0, 0});
  // The particles already pulled have to go first, since they would keep their x above 0. Emit
  // then adds new ones without a burst.
  e.Clear();
  e.Emit(5);
  Frames(10);
  for (const auto& p : e.Particles()) EXPECT_FLOAT_EQ(p.Position.x, 0);
}

TEST_F(SimulationTest, SameSeedGivesTheSameParticles) {
  auto run = [this](std::uint64_t seed) {
    SceneObject& o = ActiveScene().CreateObject("Fx");
    auto& e = Effect(o);
    e.Seed = seed;
    e.StartSpeed = 3;
    // Speed, cone and radius give the seed something to vary; particles resting at one point would
    // look alike for every seed.
    e.ConeAngle = 180;
    e.ShapeRadius = 1;
    e.Bursts = {{0, 5}};
    e.Play();
    Frames(3);
    std::vector<Vec3> out;
    for (const auto& p : e.Particles()) out.push_back(p.Position);
    return out;
  };
  // The three runs share one scene and a clock that keeps going, so equal results also show that
  // neither earlier effects nor elapsed time leak into the random sequence.
  auto first = run(7), again = run(7), other = run(8);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

TEST_F(SimulationTest, TrailEmitsWhileMovingForgetsOldPointsAndClears) {
  SceneObject& hand = ActiveScene().CreateObject("Hand");
  auto& trail = hand.AddComponent<TrailRenderer>();
  trail.Time = 0.5f;
  trail.MinVertexDistance = 0.1f;
  Frames(5);
  EXPECT_EQ(trail.PositionCount(), 1);  // standing still adds nothing new
  for (int i = 1; i <= 10; ++i) {
    // Each step of 0.2 exceeds the minimum distance of 0.1, so every frame adds a point: the
    // resting one plus 10 makes 11, the newest last at x = 2.
    hand.GetTransform().SetPosition({0.2f * i, 0, 0});
    Frames(1);
  }
  EXPECT_EQ(trail.PositionCount(), 11);
  EXPECT_FLOAT_EQ(trail.GetPosition(10).x, 2.0f);
  Frames(40);  // the moving points are older than 0.5 s now; only a resting point remains
  EXPECT_EQ(trail.PositionCount(), 1);
  EXPECT_FLOAT_EQ(trail.GetPosition(0).x, 2.0f);
  hand.GetTransform().SetPosition({5, 0, 0});
  Frames(1);
  // Clear drops the resting point too, so the next frame starts a new trail at x = 6 with nothing
  // joining it to x = 5.
  trail.Clear();
  EXPECT_EQ(trail.PositionCount(), 0);
  hand.GetTransform().SetPosition({6, 0, 0});
  Frames(1);
  ASSERT_EQ(trail.PositionCount(), 1);
  EXPECT_FLOAT_EQ(trail.GetPosition(0).x, 6);
}

}  // namespace
