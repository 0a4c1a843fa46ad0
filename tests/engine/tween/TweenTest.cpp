#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "tests/common/TestRuntime.h"

#include <cmath>
#include <limits>
#include <memory>

using namespace Engine;

namespace {

class TweenTest : public Testing::RuntimeTest {
 protected:
  // Big steps are easier to read than frame counts; keep the clock from clamping them.
  TweenTest() { runtime->GetClock().MaximumDeltaTime = 10; }
  // Makes a new object on each call, so a test can hold several independent targets even though
  // they share a name.
  Transform& MakeTarget(const Vec3& position = Vec3(0)) {
    Transform& t = ActiveScene().CreateObject("Target").GetTransform();
    t.SetPosition(position);
    return t;
  }
  TweenManager& Manager() { return TweenManager::Of(*runtime); }
};

// Compares each component on its own, so the tolerance is a limit per axis and not on the distance
// between the points.
void ExpectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A component with one plain field, which lets a getter and setter pair be tweened on something
// other than a Transform.
struct Tinted : Component {
  Color Tint = Color::White();
};

}  // namespace

TEST_F(TweenTest, MoveEndsExactlyAtTheGoalAndCompletesOnce) {
  Transform& t = MakeTarget();
  int completed = 0;
  TweenHandle h = Tween::MoveTo(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  EXPECT_TRUE(h.IsPlaying());
  // 15 frames at 60 per second are 0.25 s, half of the 0.5 s duration, hence x = 0.5. The next 15
  // reach the end.
  Frames(15);
  EXPECT_NEAR(t.Position().x, 0.5f, 1e-4f);
  Frames(15);
  EXPECT_EQ(t.Position(), Vec3(1, 0, 0));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(h.IsActive());
  // Running on past the end shows that the callback does not repeat and that the finished tween
  // has left the manager.
  Frames(10);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Manager().ActiveCount(), 0u);
}

TEST_F(TweenTest, EveryEasingMeetsItsEndPointsAndHasAName) {
  for (int i = 0; i < EASE_COUNT; ++i) {
    const auto ease = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(Easing::Name(ease)));
    EXPECT_NEAR(Easing::Evaluate(ease, 0), 0.0f, 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(ease, 1), 1.0f, 1e-6f);
    // Just inside the ends the curves are continuous with them.
    EXPECT_NEAR(Easing::Evaluate(ease, 1e-4f), 0.0f, 0.02f);
    EXPECT_NEAR(Easing::Evaluate(ease, 1 - 1e-4f), 1.0f, 0.02f);
    // The name must lead back to the same enum value, which also fails if two easings share a
    // name.
    EXPECT_EQ(Easing::FromName(Easing::Name(ease)), ease);
  }
  struct Mid {
    Ease E;
    float At;
    float Expected;
  };
  // The values follow from the usual formulas: InQuad gives 0.5 * 0.5 = 0.25, InOutQuad gives 2 *
  // 0.25 * 0.25 = 0.125, and OutBounce first touches 1 at 1 / 2.75, where 7.5625 * t * t = 1.
  const Mid mids[] = {{Ease::Linear, 0.5f, 0.5f},     {Ease::InQuad, 0.5f, 0.25f},   {Ease::OutQuad, 0.5f, 0.75f},
                      {Ease::InOutSine, 0.5f, 0.5f},  {Ease::InCubic, 0.5f, 0.125f}, {Ease::InOutQuad, 0.25f, 0.125f},
                      {Ease::OutBounce, 1 / 2.75f, 1}};
  for (const Mid& m : mids) EXPECT_NEAR(Easing::Evaluate(m.E, m.At), m.Expected, 1e-4f) << Easing::Name(m.E);
  EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.2f), 0.0f);  // Back overshoots below the start
  EXPECT_EQ(Easing::FromName("Bogus"), std::nullopt);
  EXPECT_EQ(Easing::FromName("linear"), std::nullopt);  // names are exact
}

TEST_F(TweenTest, ZeroDurationCompletesAtOnceAtTheEndValueEvenWhenTimeStands) {
  Transform& t = MakeTarget();
  // With scaled time standing still, completion cannot come from elapsed time; it has to follow
  // from the zero duration alone.
  Time::SetTimeScale(0);
  int completed = 0;
  TweenHandle h = Tween::ScaleTo(t, {2, 2, 2}, 0).OnComplete([&] { ++completed; });
  Frames(1);
  EXPECT_EQ(t.LocalScale(), Vec3(2, 2, 2));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, LoopTypesEndWhereTheirLoopsLeadAndCompleteOnceAfterAll) {
  struct Case {
    LoopType Type;
    int Loops;
    float MidwaySecondLoop;  // x at 1.5 s
    float End;
  };
  // At 1.5 s Restart is halfway up again and Yoyo halfway back, both at 0.5, so only the end value
  // tells them apart. Incremental begins its second loop at 1, giving 1.5, and gains 1 per loop.
  const Case cases[] = {
      {LoopType::Restart, 2, 0.5f, 1.0f},
      {LoopType::Yoyo, 2, 0.5f, 0.0f},
      {LoopType::Incremental, 2, 1.5f, 2.0f},
      {LoopType::Incremental, 3, 1.5f, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Type) * 10 + c.Loops);
    Transform& t = MakeTarget();
    int completed = 0;
    (void)Tween::MoveTo(t, {1, 0, 0}, 1).SetEase(Ease::Linear).SetLoops(c.Loops, c.Type).OnComplete([&] {
      ++completed;
    });
    // A single step crosses the boundary between the loops, so the half second left over must
    // carry into the second one.
    Step(1.5);
    EXPECT_NEAR(t.Position().x, c.MidwaySecondLoop, 1e-4f);
    EXPECT_EQ(completed, 0);
    // Runs past the end on purpose: two loops finish at 2 s but the clock reaches 3.5 s. The value
    // must stay at the end and the callback must still run once.
    for (int i = 0; i < c.Loops; ++i) Step(1.0);
    EXPECT_NEAR(t.Position().x, c.End, 1e-5f);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  Transform& t = MakeTarget();
  bool completed = false;
  TweenHandle h = Tween::MoveTo(t, {1, 0, 0}, 0.1f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
  // 600 frames are 10 s, about 100 loops of 0.1 s.
  Frames(600);
  EXPECT_TRUE(h.IsActive());
  h.Complete();  // ignored for endless tweens
  EXPECT_TRUE(h.IsActive());
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, DelayCountsAsPlayingAndTheStartValueIsTakenWhenItEnds) {
  Transform& t = MakeTarget();
  TweenHandle h = Tween::MoveTo(t, {10, 0, 0}, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  Step(0.25);
  EXPECT_TRUE(h.IsPlaying());
  EXPECT_EQ(t.Position(), Vec3(0));
  t.SetPosition({4, 0, 0});  // moved during the delay: the tween starts from here
  Step(0.25);
  // One second has passed, 0.5 s of it after the delay: 4 + 0.5 * (10 - 4) = 7. A start value
  // taken at creation would give 5 instead.
  Step(0.5);
  EXPECT_NEAR(t.Position().x, 7.0f, 1e-4f);
  Step(0.5);
  EXPECT_EQ(t.Position().x, 10.0f);
}

TEST_F(TweenTest, GotoScrubsWithoutPlayingAndClampsToTheEnd) {
  Transform& t = MakeTarget({0, 0, 0});
  int completed = 0;
  TweenHandle h = Tween::MoveTo(t, {2, 0, 0}, 1).SetEase(Ease::Linear).SetDelay(3).OnComplete([&] { ++completed; });
  h.Pause();
  h.Goto(0.25f);  // takes the start value now and skips the delay
  EXPECT_NEAR(t.Position().x, 0.5f, 1e-5f);
  Frames(30);
  EXPECT_NEAR(t.Position().x, 0.5f, 1e-5f);
  EXPECT_FALSE(h.IsPlaying());
  // A time past the 1 s duration clamps to the end value, but scrubbing there while paused neither
  // completes the tween nor frees it, so the calls below still work.
  h.Goto(7);
  EXPECT_EQ(t.Position().x, 2.0f);
  EXPECT_TRUE(h.IsActive());
  EXPECT_EQ(completed, 0);
  h.Goto(-1);
  EXPECT_EQ(t.Position().x, 0.0f);
  // Half a second remains from here, so the next step finishes the tween and runs the callback for
  // the first time.
  h.Goto(0.5f, true);  // and play from there
  Step(0.5);
  EXPECT_EQ(t.Position().x, 2.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, RewindRestoresTheStartValuePausesAndReplaysTheDelay) {
  Transform& t = MakeTarget({1, 0, 0});
  TweenHandle h = Tween::MoveTo(t, {3, 0, 0}, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  // One step covers the whole delay and half of the movement: 1 + 0.5 * (3 - 1) = 2.
  Step(1.0);
  EXPECT_NEAR(t.Position().x, 2.0f, 1e-4f);
  h.Rewind();
  EXPECT_EQ(t.Position().x, 1.0f);
  EXPECT_FALSE(h.IsPlaying());
  EXPECT_TRUE(h.IsActive());
  // Time passes while paused, and none of it may count towards the delay that is replayed after
  // Play.
  Step(1.0);
  EXPECT_EQ(t.Position().x, 1.0f);
  h.Play();
  Step(0.5);  // the delay again
  EXPECT_EQ(t.Position().x, 1.0f);
  Step(0.5);
  EXPECT_NEAR(t.Position().x, 2.0f, 1e-4f);
}

TEST_F(TweenTest, KillStopsWithoutCallbackAndLaterOperationsAreIgnored) {
  Transform& t = MakeTarget();
  bool completed = false;
  TweenHandle h = Tween::MoveTo(t, {1, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
  Step(0.5);
  h.Kill();
  const Vec3 at = t.Position();
  EXPECT_NEAR(at.x, 0.5f, 1e-4f);
  // Each of these would move or revive a live tween; the position must still equal the one
  // captured after the kill.
  h.Play();
  h.Goto(1);
  h.Complete();
  h.Rewind();
  Step(1);
  EXPECT_EQ(t.Position(), at);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(h.IsActive());
  EXPECT_FALSE(h.IsPlaying());
  EXPECT_EQ(h.Elapsed(), 0.0f);
  // The pool slot is reused by the next tween; the old handle stays inert.
  TweenHandle next = Tween::MoveTo(t, {5, 0, 0}, 1);
  EXPECT_FALSE(h.IsActive());
  // Killing through the stale handle must not reach the tween that now occupies the slot.
  h.Kill();
  EXPECT_TRUE(next.IsActive());
  EXPECT_FALSE(h == next);
}

TEST_F(TweenTest, DestroyedTargetKillsTheTweenSilently) {
  SceneObject& o = ActiveScene().CreateObject("Doomed");
  bool completed = false;
  TweenHandle h = Tween::MoveTo(o.GetTransform(), {1, 0, 0}, 1).OnComplete([&] { completed = true; });
  Step(0.5);
  SceneObject::Destroy(&o);
  EXPECT_FALSE(h.IsActive());  // at once, before the next update
  h.Goto(1);                   // must not touch the dead transform
  Frames(120);
  EXPECT_FALSE(completed);
  EXPECT_EQ(Manager().ActiveCount(), 0u);
}

TEST_F(TweenTest, RealTimeTweensRunAtTimeScaleZeroAndScaledOnesWait) {
  Transform& real = MakeTarget();
  Transform& scaled = MakeTarget();
  Time::SetTimeScale(0);
  (void)Tween::MoveTo(real, {1, 0, 0}, 0.5f).SetIgnoreTimeScale(true);
  (void)Tween::MoveTo(scaled, {1, 0, 0}, 0.5f);
  // One second of real time is enough for the 0.5 s tween that ignores the time scale, while the
  // other gets no time at all.
  Frames(60);
  EXPECT_EQ(real.Position().x, 1.0f);
  EXPECT_EQ(scaled.Position().x, 0.0f);
  Time::SetTimeScale(2);
  // At scale 2 this step is worth 0.5 s of scaled time, exactly the duration of the waiting tween.
  Step(0.25);
  EXPECT_EQ(scaled.Position().x, 1.0f);
}

TEST_F(TweenTest, TweensOnOneTargetApplyInCreationOrder) {
  Transform& t = MakeTarget();
  (void)Tween::MoveTo(t, {1, 0, 0}, 1).SetEase(Ease::Linear);
  (void)Tween::MoveTo(t, {0, 0, 5}, 1).SetEase(Ease::Linear);  // applied last each frame: it wins
  Step(0.5);
  // The second took its start after the first had moved the target to x = 0.5.
  ExpectVec(t.Position(), {0.25f, 0, 2.5f});
  Step(0.5);
  ExpectVec(t.Position(), {0, 0, 5});
}

TEST_F(TweenTest, CallbacksMayStartTweensThatRunFromTheNextFrame) {
  Transform& t = MakeTarget();
  // Declared outside the callback so that the handle assigned inside it can be checked afterwards.
  TweenHandle second;
  (void)Tween::MoveTo(t, {1, 0, 0}, 0.5f).OnComplete([&] {
    second = Tween::MoveTo(t, {1, 1, 0}, 0.5f).SetEase(Ease::Linear);
  });
  // Completes the first tween, whose callback starts the second during the update. The exact
  // position check below shows that the new tween has not advanced yet.
  Step(0.5);
  EXPECT_TRUE(second.IsActive());
  EXPECT_EQ(t.Position(), Vec3(1, 0, 0));
  Step(0.25);
  ExpectVec(t.Position(), {1, 0.5f, 0});
}

TEST_F(TweenTest, CompleteJumpsToTheEndOfTheLastLoopAndCallsBack) {
  Transform& t = MakeTarget();
  int completed = 0;
  TweenHandle h = Tween::MoveTo(t, {1, 0, 0}, 1).SetLoops(3, LoopType::Incremental).OnComplete([&] { ++completed; });
  // Called before any update, so the start value has to be taken here: three incremental loops of
  // 1 from x = 0 end at 3.
  h.Complete();
  EXPECT_NEAR(t.Position().x, 3.0f, 1e-5f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, RotateModesChooseTheShortestWayOrTheWholeDifference) {
  Transform& t = MakeTarget();
  // From 350 to 10 the short way is +20 degrees, which puts the midpoint at 360, that is 0. The
  // long way would pass through 180.
  t.SetLocalEulerAngles({0, 350, 0});
  (void)Tween::LocalRotateTo(t, {0, 10, 0}, 1).SetEase(Ease::Linear);
  Step(0.5);
  EXPECT_NEAR(t.LocalEulerAngles().y, 0.0f, 1e-2f + 0.0f * 360);  // through 0, not back through 180
  Step(0.5);
  EXPECT_NEAR(t.LocalEulerAngles().y, 10.0f, 1e-2f);

  Transform& spin = MakeTarget();
  (void)Tween::LocalRotateTo(spin, {0, 720, 0}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  // 720 degrees in 1 s: 0.125 s gives 90, 0.375 s gives 270, and 0.625 s gives 450, which reads as
  // 90.
  Step(0.125);
  EXPECT_NEAR(spin.LocalEulerAngles().y, 90.0f, 1e-2f);
  Step(0.25);
  EXPECT_NEAR(spin.LocalEulerAngles().y, 270.0f, 1e-2f);  // the second quarter of the first turn
  Step(0.25);
  EXPECT_NEAR(spin.LocalEulerAngles().y, 90.0f, 1e-2f);  // already into the second turn
}

TEST_F(TweenTest, QuaternionRotationTakesTheShortestWay) {
  Transform& t = MakeTarget();
  t.SetRotation(Math::EulerToQuat({0, 10, 0}));
  (void)Tween::RotateToQuaternion(t, Math::EulerToQuat({0, 330, 0}), 1).SetEase(Ease::Linear);
  // From 10 to 330 the short way is -40 degrees, so halfway is -10, the same as 350.
  Step(0.5);
  EXPECT_NEAR(Math::Angle(t.Rotation(), Math::EulerToQuat({0, 350, 0})), 0.0f, 0.05f);
  Step(0.5);
  EXPECT_NEAR(Math::Angle(t.Rotation(), Math::EulerToQuat({0, 330, 0})), 0.0f, 0.05f);
}

TEST_F(TweenTest, PunchesSwingAndEndWhereTheyBegan) {
  Transform& t = MakeTarget({1, 2, 3});
  t.SetLocalScale({1, 1, 1});
  (void)Tween::PunchPosition(t, {0, 1, 0}, 1, 10, 0.5f);
  (void)Tween::PunchScale(t, {0.5f, 0.5f, 0.5f}, 1);
  float highest = 2;
  float lowest = 2;
  // 59 frames stop just short of the 1 s duration, so the extremes are taken from the swing
  // itself; the two frames after the checks carry both punches past their end.
  for (int i = 0; i < 59; ++i) {
    Frames(1);
    highest = std::max(highest, t.Position().y);
    lowest = std::min(lowest, t.Position().y);
  }
  EXPECT_GT(highest, 2.3f);
  EXPECT_LT(lowest, 2.0f);         // swings past the rest position...
  EXPECT_GT(lowest, 2.0f - 0.5f);  // ...by no more than the elasticity allows
  Frames(2);
  EXPECT_EQ(t.Position(), Vec3(1, 2, 3));
  EXPECT_EQ(t.LocalScale(), Vec3(1, 1, 1));
}

TEST_F(TweenTest, PathsPassThroughTheirPointsAtAnEvenSpeed) {
  Transform& t = MakeTarget();
  (void)Tween::PathTo(t, {{1, 0, 0}, {1, 0, 3}}, 1, PathType::Linear).SetEase(Ease::Linear);
  Step(0.25);  // a quarter of the 4-unit length: on the first leg
  ExpectVec(t.Position(), {1, 0, 0});
  // At 0.75 s the target has covered 3 of the 4 units: 1 along x, then 2 along z. Equal time per
  // leg would give z = 1.5.
  Step(0.5);
  ExpectVec(t.Position(), {1, 0, 2});
  Step(0.25);
  ExpectVec(t.Position(), {1, 0, 3});

  Transform& smooth = MakeTarget();
  (void)Tween::PathTo(smooth, {{1, 0, 1}, {2, 0, 0}}, 1, PathType::CatmullRom, PathMode::Full3D, 20)
      .SetEase(Ease::Linear)
      .SetOrientToPath(true);
  Step(0.5);  // a symmetric curve: halfway is the middle point
  ExpectVec(smooth.Position(), {1, 0, 1}, 1e-2f);
  EXPECT_NEAR(glm::dot(smooth.Forward(), Vec3(1, 0, 0)), 1.0f, 0.02f);  // facing along the path at its top
  Step(0.5);
  ExpectVec(smooth.Position(), {2, 0, 0});

  Transform& curve = MakeTarget();
  (void)Tween::PathTo(curve, {{0, 0, 1}, {1, 0, 1}, {1, 0, 0}}, 1, PathType::CubicBezier).SetEase(Ease::Linear);
  // The first two points only shape the curve and the third is where it ends.
  Step(1);
  ExpectVec(curve.Position(), {1, 0, 0});
  EXPECT_EQ(curve.Rotation(), Quat(1, 0, 0, 0));  // no orientation unless asked for
}

TEST_F(TweenTest, PropertyTweensOfComponentsDieWithTheirOwner) {
  SceneObject& o = ActiveScene().CreateObject("Sprite");
  Tinted& tint = o.AddComponent<Tinted>();
  // The lambdas hold a bare pointer, so nothing in them notices the component's death. Passing the
  // component as the tween's owner is what stops the calls.
  Tinted* raw = &tint;
  TweenHandle h =
      Tween::To<Color>(
          tint, [raw] { return raw->Tint; }, [raw](const Color& c) { raw->Tint = c; }, Color::White().WithAlpha(0), 1)
          .SetEase(Ease::Linear);
  Step(0.5);
  EXPECT_NEAR(tint.Tint.A, 0.5f, 1e-4f);
  EXPECT_EQ(tint.Tint.R, 1.0f);
  // Only the component is destroyed, not its object, so the tween must follow the component's
  // lifetime. The reference and the raw pointer dangle afterwards.
  SceneObject::DestroyComponent(&tint);
  Frames(60);  // the setter is never called on the destroyed component
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, BadInputIsRejectedAndThePreviousStateKept) {
  ExpectErrors();
  Transform& t = MakeTarget();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // A rejected creation returns an empty handle, and the count below confirms that nothing was
  // registered.
  EXPECT_TRUE(Tween::MoveTo(t, {nan, 0, 0}, 1).IsEmpty());
  EXPECT_TRUE(Tween::MoveTo(t, {1, 0, 0}, nan).IsEmpty());
  EXPECT_TRUE(Tween::MoveTo(t, {1, 0, 0}, inf).IsEmpty());
  EXPECT_TRUE(Tween::PathTo(t, {{inf, 0, 0}}, 1).IsEmpty());
  EXPECT_EQ(Manager().ActiveCount(), 0u);

  TweenHandle h = Tween::MoveTo(t, {1, 0, 0}, 1).SetEase(Ease::Linear).SetDelay(0.5f).SetLoops(2);
  // Drops the errors of the rejected creations, so the count of 5 covers just the four setter
  // calls and the Goto that follow.
  log.Clear();
  h.SetDelay(-1).SetDelay(nan).SetLoops(-5).SetEase(static_cast<Ease>(200));
  h.Goto(nan);
  EXPECT_EQ(log.CountErrors(), 5u);
  Step(0.5);
  EXPECT_EQ(t.Position().x, 0.0f);  // delay 0.5 kept
  // 2 s in total, less the 0.5 s delay, is 1.5 loops, which is x = 0.5 in the second. This also
  // shows that the linear ease survived the invalid one.
  Step(1.5);
  EXPECT_NEAR(t.Position().x, 0.5f, 1e-4f);  // two loops kept: halfway through the second
  EXPECT_EQ(t.Position(), t.Position());     // never NaN

  // The looping tween is still running on this target, but the new one was created later and is
  // applied after it, so x = 1 stands.
  EXPECT_TRUE(Tween::MoveTo(t, {1, 0, 0}, -2).IsActive());  // a negative duration counts as zero
  Frames(1);
  EXPECT_EQ(t.Position().x, 1.0f);
}

TEST_F(TweenTest, EmptyHandlesAreInert) {
  TweenHandle h;
  EXPECT_TRUE(h.IsEmpty());
  h.Play();
  h.Kill();
  h.Goto(1);
  h.Complete();
  EXPECT_FALSE(h.IsActive());
  EXPECT_FALSE(h.IsPlaying());
}

TEST_F(TweenTest, HandlesOutliveTheirManager) {
  Transform& t = MakeTarget();
  TweenHandle h = Tween::MoveTo(t, {1, 0, 0}, 1);
  // Destroys the manager and the scene with it, so the target reference is dead too and only the
  // handle may be used from here.
  runtime.reset();
  EXPECT_FALSE(h.IsActive());
  h.Kill();
}

TEST_F(TweenTest, ATweenRunsOnItsTargetsRuntimeWhileAnotherIsCurrent) {
  Transform& t = MakeTarget();
  auto& tinted = t.Owner().AddComponent<Tinted>();
  auto other = std::make_unique<Runtime>();  // the current runtime from now on
  ASSERT_EQ(&Runtime::Current(), other.get());
  TweenHandle move = Tween::MoveTo(t, {1, 0, 0}, 0.5f);
  TweenHandle tint = Tween::To<Color>(
      tinted, [&] { return tinted.Tint; }, [&](const Color& c) { tinted.Tint = c; }, Color::Black(), 0.5f);
  EXPECT_EQ(Manager().ActiveCount(), 2u);
  EXPECT_EQ(TweenManager::Of(*other).ActiveCount(), 0u) << "nothing went to the current runtime";
  EXPECT_EQ(&Tween::RuntimeOf(t.Owner()), runtime.get());
  other->StepFrames(40);  // the other runtime's frames move nothing of ours
  EXPECT_EQ(t.Position(), Vec3(0, 0, 0));
  Frames(40);
  EXPECT_EQ(t.Position(), Vec3(1, 0, 0));
  EXPECT_EQ(tinted.Tint, Color::Black());
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(tint.IsActive());
}
