// What each tween component animates, and how it resets.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/toolkit/tweens/AlphaTween.h"
#include "game/toolkit/tweens/MoveAnchoredTween.h"
#include "game/toolkit/tweens/PathTween.h"
#include "game/toolkit/tweens/PunchPosition.h"
#include "game/toolkit/tweens/QuaternionRotationTween.h"
#include "game/toolkit/tweens/RotationTween.h"
#include "game/toolkit/tweens/ScaleTween.h"
#include "game/toolkit/tweens/TransformTween.h"
#include "tests/game/toolkit/tweens/TweenTestSupport.h"

#include <cmath>

using namespace DarirUreDuvideder::Tweens;
using Engine::Quat;
using Engine::Vec2;
using Engine::Vec3;
using namespace TweenTesting;

namespace {

class TweenFamilyTest : public TweenComponentTest {
 protected:
  Engine::Transform& T(const std::string& path) { return Object(path).GetTransform(); }
};

// Compares channel by channel with a small tolerance, as the alpha is interpolated in floats.
void ExpectColor(const Engine::Color& actual, const Engine::Color& expected) {
  EXPECT_NEAR(actual.R, expected.R, 1e-5f);
  EXPECT_NEAR(actual.G, expected.G, 1e-5f);
  EXPECT_NEAR(actual.B, expected.B, 1e-5f);
  EXPECT_NEAR(actual.A, expected.A, 1e-5f);
}

// Same rotation, whichever of the two quaternions names it.
::testing::AssertionResult IsRotation(const Quat& actual, const Vec3& expectedEuler) {
  const Quat expected = Engine::Math::EulerToQuat(expectedEuler);
  // The dot product of two unit quaternions is the cosine of half the angle between them, and q
  // and -q are the same rotation, hence the outer abs. The limit of 1e-4 lets differences of up to
  // about 1.6 degrees pass.
  if (std::abs(std::abs(glm::dot(actual, expected)) - 1.0f) < 1e-4f) return ::testing::AssertionSuccess();
  // Euler angles serve the message alone. They are no basis for the comparison, since 270 and -90
  // degrees about one axis are the same rotation.
  const Vec3 e = Engine::Math::QuatToEuler(actual);
  return ::testing::AssertionFailure() << "got Euler (" << e.x << ", " << e.y << ", " << e.z << "), expected ("
                                       << expectedEuler.x << ", " << expectedEuler.y << ", " << expectedEuler.z << ")";
}

}  // namespace

TEST_F(TweenFamilyTest, AlphaFadesTheGraphicAndKeepsItsColour) {
  Load(R"({"name": "Pic", "components": [{"type": "Image", "_color": [1, 0.5, 0.25, 0.9]},
           {"type": "AlphaTween", "_duration": 1, "_startAlpha": 0.2, "_endAlpha": 1}]})");
  AlphaTween& fade = Get<AlphaTween>("Pic");
  Engine::Ui::Image& image = Get<Engine::Ui::Image>("Pic");
  EXPECT_EQ(fade.Graphic(), &image);
  ExpectColor(image.GetColor(), {1, 0.5f, 0.25f, 0.2f});  // reset on creation
  fade.Execute(true);
  Step(0.5);
  // 0.2 + 0.5 * 0.8 = 0.6.
  EXPECT_NEAR(image.GetColor().A, 0.6f, 1e-4f);
  Step(0.5);
  ExpectColor(image.GetColor(), {1, 0.5f, 0.25f, 1});

  // The colour the play keeps is the one at Execute, not the authored one.
  image.SetColor({0, 1, 0, 1});
  fade.Execute(false);
  Step(1);
  ExpectColor(image.GetColor(), {0, 1, 0, 0.2f});
  // The argument picks the side: true resets to the start value, false to the end value. The green
  // set above stays, as a reset touches the alpha only.
  fade.ResetValue(false);
  ExpectColor(image.GetColor(), {0, 1, 0, 1});
}

TEST_F(TweenFamilyTest, AlphaFadesACanvasGroupWhenThereIsNoGraphic) {
  Load(R"({"id": "panel", "name": "Panel", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"},
           {"type": "AlphaTween", "_duration": 1, "_startAlpha": 1, "_endAlpha": 0}]},
          {"name": "Child", "parent": "panel", "components": [{"type": "Image"}]})");
  AlphaTween& fade = Get<AlphaTween>("Panel");
  auto& group = Get<Engine::Ui::CanvasGroup>("Panel");
  EXPECT_EQ(fade.Graphic(), nullptr) << "graphics below the target do not count";
  fade.Execute(true);
  Step(0.25);
  EXPECT_NEAR(group.Alpha(), 0.75f, 1e-4f);
  // Steps past the end on purpose; the play must finish on exactly 0 without overshooting.
  Step(1);
  EXPECT_EQ(group.Alpha(), 0.0f);
  // The fade lives in the group, so the child's own colour keeps its full alpha.
  EXPECT_EQ(Get<Engine::Ui::Image>("Panel/Child").GetColor().A, 1.0f);
}

TEST_F(TweenFamilyTest, ATweenWithoutThePartItAnimatesLogsAndDoesNothing) {
  ExpectErrors();
  struct Case {
    const char* Type;
    const char* Error;
  };
  const Case cases[] = {{"AlphaTween", "no UI graphic or canvas group"}, {"MoveAnchoredTween", "not a UI rectangle"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Type);
    // Each round counts from zero, so the three errors below belong to one component type.
    log.Clear();
    Load(std::string(R"({"name": "Bare", "transform": {"position": [7, 0, 0]}, "components": [{"type": ")") + c.Type +
         R"(", "_duration": 1}]})");
    EXPECT_EQ(log.CountErrors(), 1u) << "the reset on creation";
    // Fetching the tween by its base lets one loop body serve both component types.
    auto& tween = *Object("Bare").GetComponent<AbstractTween>();
    int started = 0;
    tween.onStart.Add([&] { ++started; });
    tween.Execute(true);
    tween.ResetValue(false);
    // One error from creation, one from Execute and one from ResetValue, so a refused Execute logs
    // just once.
    EXPECT_EQ(log.CountErrors(), 3u);
    EXPECT_TRUE(log.ContainsError(c.Error));
    EXPECT_EQ(started, 0);
    // A refused Execute must not clear the flag: no play exists that could set it again, and a
    // caller waiting for it would wait for good.
    EXPECT_TRUE(tween.IsCompleted());
    EXPECT_TRUE(tween.Tween().IsEmpty());
    EXPECT_EQ(ActiveTweens(), 0u);
    Step(2);
    EXPECT_EQ(Position("Bare"), Vec3(7, 0, 0));
    Engine::SceneObject::Destroy(&Object("Bare"));
    Frames(1);
  }
}

TEST_F(TweenFamilyTest, MoveAnchoredMovesTheRectangleWithoutSnapping) {
  Load(R"({"name": "Button", "components": [{"type": "RectTransform"},
           {"type": "MoveAnchoredTween", "_duration": 1, "_startPosition": [0, -300], "_endPosition": [1, 100]}]})");
  auto& move = Get<MoveAnchoredTween>("Button");
  auto& rect = Get<Engine::Ui::RectTransform>("Button");
  EXPECT_EQ(move.rect(), &rect);
  EXPECT_EQ(rect.AnchoredPosition(), Vec2(0, -300));
  move.Execute(true);
  Step(0.25);
  // A quarter of the way from 0 to 1 is 0.25; with snapping to whole units x would read 0 or 1
  // here.
  EXPECT_NEAR(rect.AnchoredPosition().x, 0.25f, 1e-5f);
  // -300 + 0.25 * 400 = -200.
  EXPECT_NEAR(rect.AnchoredPosition().y, -200, 1e-3f);
  Step(0.75);
  EXPECT_EQ(rect.AnchoredPosition(), Vec2(1, 100));
  move.ResetValue(true);
  EXPECT_EQ(rect.AnchoredPosition(), Vec2(0, -300));
}

TEST_F(TweenFamilyTest, RotationsTurnByTheirModeAndQuaternionsTheShortestWay) {
  struct Case {
    const char* Component;
    Vec3 AtHalf;
  };
  // All three end on the same orientation and differ only on the way there. Taken the short way,
  // 270 degrees is -90, so half way is -45 and not 135.
  const Case cases[] = {
      // Defaults to the full numeric difference: 0 to 270 turns the long way round.
      {R"({"type": "RotationTween", "_duration": 1, "_endRotation": [0, 270, 0]})", {0, 135, 0}},
      {R"({"type": "RotationTween", "_duration": 1, "_endRotation": [0, 270, 0], "_rotateMode": "Fast"})", {0, -45, 0}},
      {R"({"type": "QuaternionRotationTween", "_duration": 1, "_endRotation": [0, 270, 0]})", {0, -45, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Component);
    Load(std::string(R"({"name": "Dial", "components": [)") + c.Component + "]}");
    auto& tween = *Object("Dial").GetComponent<AbstractTween>();
    EXPECT_TRUE(IsRotation(T("Dial").LocalRotation(), {0, 0, 0}));
    tween.Execute(true);
    Step(0.5);
    EXPECT_TRUE(IsRotation(T("Dial").LocalRotation(), c.AtHalf));
    Step(0.5);
    EXPECT_TRUE(IsRotation(T("Dial").LocalRotation(), {0, 270, 0}));
    tween.ResetValue(true);
    EXPECT_TRUE(IsRotation(T("Dial").LocalRotation(), {0, 0, 0}));
    // The next round loads another object called Dial, so this one has to go first.
    Engine::SceneObject::Destroy(&Object("Dial"));
    Frames(1);
  }

  // Two whole turns come back to the start, passing every angle on the way.
  Load(R"({"name": "Spin", "components": [{"type": "RotationTween", "_duration": 1, "_endRotation": [0, 0, 720]}]})");
  Get<RotationTween>("Spin").Execute(true);
  // 0.375 * 720 = 270 degrees. A play that compared orientations only would see no difference
  // between 0 and 720 and would stand still.
  Step(0.375);
  EXPECT_TRUE(IsRotation(T("Spin").LocalRotation(), {0, 0, 270}));
  Step(0.625);
  EXPECT_TRUE(IsRotation(T("Spin").LocalRotation(), {0, 0, 0}));
}

TEST_F(TweenFamilyTest, QuaternionRotationInWorldSpaceReachesTheWorldGoalAndResetsLocally) {
  Load(R"({"id": "p", "name": "P", "transform": {"rotation": [0, 90, 0]}},
          {"name": "Q", "parent": "p", "components": [{"type": "QuaternionRotationTween", "_duration": 1,
           "_useLocalSpace": false, "_startRotation": [0, 10, 0], "_endRotation": [0, 30, 0]}]})");
  // The start rotation is written as a local one even with _useLocalSpace off; as a world rotation
  // it would read -80 under the parent's 90 degrees.
  EXPECT_TRUE(IsRotation(T("P/Q").LocalRotation(), {0, 10, 0}));
  Get<QuaternionRotationTween>("P/Q").Execute(true);
  Step(1);
  // The goal, by contrast, is a world rotation: the child ends at 30 degrees in the world, which
  // is -60 relative to its parent.
  EXPECT_TRUE(IsRotation(T("P/Q").Rotation(), {0, 30, 0}));
}

TEST_F(TweenFamilyTest, ScaleGrowsTheLocalScale) {
  Load(R"({"name": "S", "components": [{"type": "ScaleTween", "_duration": 1, "_startScale": [1, 1, 1],
           "_endScale": [3, 2, 1]}]})");
  Get<ScaleTween>("S").Execute(true);
  Step(0.5);
  // Each axis runs on its own: 1 to 3 gives 2, 1 to 2 gives 1.5, and 1 to 1 stays.
  ExpectVec(T("S").LocalScale(), {2, 1.5f, 1});
  // Reversing half way does not go on from the current scale: the override jumps to the end value
  // first.
  Get<ScaleTween>("S").Execute(false);
  EXPECT_EQ(T("S").LocalScale(), Vec3(3, 2, 1));
  Step(1);
  EXPECT_EQ(T("S").LocalScale(), Vec3(1, 1, 1));
}

TEST_F(TweenFamilyTest, APunchAlwaysReturnsToRestAndNeverResets) {
  Load(R"({"name": "Shake", "transform": {"position": [5, 0, 0]}, "components": [{"type": "PunchPosition",
           "_duration": 1, "_punch": [1, 0, 0]}]})");
  auto& punch = Get<PunchPosition>("Shake");
  // Creation leaves the authored position alone, as a punch has no start value to reset to.
  EXPECT_EQ(Position("Shake"), Vec3(5, 0, 0));
  int done = 0;
  punch.onComplete.Add([&] { ++done; });
  // The direction makes no difference to a punch, so both values must give the same swing.
  for (bool straight : {true, false}) {
    punch.Execute(straight);
    Step(0.05);
    EXPECT_GT(Position("Shake").x, 5.1f) << "swinging towards the punch";
    // Interrupted mid-swing: the new punch starts from rest, not from the swing.
    punch.Execute(straight);
    // Starting from the swing would make the displaced spot the new rest, and repeated punches
    // would push the object further and further away.
    EXPECT_EQ(Position("Shake"), Vec3(5, 0, 0));
    // 0.525 and 0.475 add up to the full second of the second play, counted from its own start.
    Step(0.525);
    EXPECT_NE(Position("Shake"), Vec3(5, 0, 0));
    Step(0.475);
    EXPECT_EQ(Position("Shake"), Vec3(5, 0, 0));
  }
  // Execute ran four times, but the two interrupted plays do not complete.
  EXPECT_EQ(done, 2);
  // Moves the object off its old rest position so that a reset in either direction would be
  // noticed.
  T("Shake").SetLocalPosition({6, 0, 0});
  punch.ResetValue(true);
  punch.ResetValue(false);
  EXPECT_EQ(Position("Shake"), Vec3(6, 0, 0));
}

TEST_F(TweenFamilyTest, APathRunsThroughItsPointsForwardsAndBackwards) {
  Load(R"({"id": "a", "name": "A", "transform": {"position": [2, 0, 0]}},
          {"id": "b", "name": "B", "transform": {"position": [2, 0, 2]}},
          {"name": "Walker", "transform": {"position": [0, 0, 0], "rotation": [0, 30, 0]},
           "components": [{"type": "PathTween", "_duration": 1, "_path": ["#a", "#b"]}]})");
  // The references are turned into points while loading, so moving A afterwards must not bend the
  // path.
  auto& path = Get<PathTween>("Walker");
  // The points are taken once, at creation.
  T("A").SetPosition({100, 0, 0});
  path.Execute(true);
  Step(0.5);
  // Both legs are 2 long and the speed is even along the path, so half the time ends exactly at
  // A's old place.
  ExpectVec(T("Walker").Position(), {2, 0, 0});
  Step(0.5);
  ExpectVec(T("Walker").Position(), {2, 0, 2});

  // Backwards from wherever it stands (the override puts it back on its creation pose first):
  // straight to B, then on to A.
  path.Execute(false);
  ExpectVec(T("Walker").Position(), {0, 0, 0});
  EXPECT_TRUE(IsRotation(T("Walker").Rotation(), {0, 30, 0}));
  // Time is shared out by length: the direct line to B measures sqrt(8), about 2.83, and the leg
  // from B to A measures 2, so B is reached after about 0.586 seconds.
  const double toB = std::sqrt(8.0) / (std::sqrt(8.0) + 2);
  Step(toB);
  ExpectVec(T("Walker").Position(), {2, 0, 2}, 1e-3f);
  Step(1 - toB);
  ExpectVec(T("Walker").Position(), {2, 0, 0});

  // Moves and turns the walker away so that the reset has both a position and a rotation to
  // restore.
  T("Walker").SetPositionAndRotation({9, 9, 9}, Quat(1, 0, 0, 0));
  // Even a reset for the backward direction restores the creation pose and not the last path
  // point, unlike tweens with an end value.
  path.ResetValue(false);
  ExpectVec(T("Walker").Position(), {0, 0, 0});
  EXPECT_TRUE(IsRotation(T("Walker").Rotation(), {0, 30, 0}));
}

TEST_F(TweenFamilyTest, PathSetValueMakesTheForwardOrTheBackwardPath) {
  Load(R"({"name": "F", "components": [{"type": "PathTween", "_duration": 1}]},
          {"name": "R", "components": [{"type": "PathTween", "_duration": 1}]})");
  Get<PathTween>("F").SetValue({{1, 0, 0}, {1, 1, 0}}, true);
  // Passing false stores the points for the backward direction, so on R a forward play ends at the
  // first point given and a backward play at the last.
  Get<PathTween>("R").SetValue({{1, 0, 0}, {1, 1, 0}}, false);
  struct Case {
    const char* Name;
    bool Straight;
    Vec3 End;
  };
  const Case cases[] = {
      {"F", true, {1, 1, 0}}, {"F", false, {1, 0, 0}}, {"R", true, {1, 0, 0}}, {"R", false, {1, 1, 0}}};
  // The plays run one after another on the same two objects. That is harmless here because the end
  // of a path does not depend on where it began.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + (c.Straight ? " forwards" : " backwards"));
    Get<PathTween>(c.Name).Execute(c.Straight);
    Step(1);
    ExpectVec(T(c.Name).Position(), c.End);
  }
}

TEST_F(TweenFamilyTest, AMissingPathPointIsLoggedAndLeftOut) {
  ExpectErrors();
  Load(R"({"id": "b", "name": "B", "transform": {"position": [0, 0, 4]}},
          {"name": "Walker", "components": [{"type": "PathTween", "_duration": 1, "_path": [null, "#b"]}]})");
  EXPECT_TRUE(log.ContainsError("path point 0 is missing"));
  // With the null entry left out the path is the single leg from the origin to B, so half way is z
  // = 2.
  Get<PathTween>("Walker").Execute(true);
  Step(0.5);
  ExpectVec(T("Walker").Position(), {0, 0, 2});

  // A path without points completes where it stands.
  Load(
      R"({"name": "Still", "transform": {"position": [1, 1, 1]}, "components": [{"type": "PathTween", "_duration": 1}]})");
  auto& still = Get<PathTween>("Still");
  // An empty path must still complete, or a caller waiting for onComplete would be stuck.
  still.Execute(false);
  Step(1);
  EXPECT_TRUE(still.IsCompleted());
  ExpectVec(T("Still").Position(), {1, 1, 1});
}

namespace {

class TransformTweenTest : public TweenFamilyTest {
 protected:
  // Poses: S at the origin, E at (4, 0, 0) turned 90 degrees about y and scaled 2; the target
  // starts elsewhere.
  TransformTween& LoadPoses(const std::string& fields) {
    // The tween has a start and an end pose by reference, and the caller's fields are appended to
    // the same component. The target differs from S in position, rotation and scale, so a part
    // that a reset copies can be told from one it leaves alone.
    Load(R"({"id": "s", "name": "S"},
            {"id": "e", "name": "E", "transform": {"position": [4, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2]}},
            {"name": "T", "transform": {"position": [0, 5, 0], "rotation": [0, 0, 30], "scale": [3, 3, 3]},
             "components": [{"type": "TransformTween", "_duration": 1, "_start": "#s", "_end": "#e", )" +
         fields + "}]}");
    TransformTween& t = Get<TransformTween>("T");
    t.onComplete.Add([this] { ++completions; });
    return t;
  }
  int completions = 0;
};

}  // namespace

TEST_F(TransformTweenTest, ResetCopiesOnlyTheChosenPartsButEveryPlayMovesTurnsAndScales) {
  TransformTween& t = LoadPoses(R"("_needMove": true, "_needRotate": false, "_needScale": true)");
  // This is the reset on creation: position and scale now match S, while the rotation keeps its
  // authored 30 degrees about z.
  ExpectVec(T("T").Position(), {0, 0, 0});
  EXPECT_TRUE(IsRotation(T("T").Rotation(), {0, 0, 30})) << "rotation is not reset";
  ExpectVec(T("T").LocalScale(), {1, 1, 1});

  t.Execute(true);
  Step(0.5);
  ExpectVec(T("T").Position(), {2, 0, 0});
  ExpectVec(T("T").LocalScale(), {1.5f, 1.5f, 1.5f});
  Step(0.5);
  ExpectVec(T("T").Position(), {4, 0, 0});
  // The rotation reaches E's 90 degrees although _needRotate is false, since the flags steer the
  // reset and not the play.
  EXPECT_TRUE(IsRotation(T("T").Rotation(), {0, 90, 0}));
  ExpectVec(T("T").LocalScale(), {2, 2, 2});
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(t.IsCompleted());
  EXPECT_EQ(ActiveTweens(), 0u) << "the three plays end together";

  t.ResetValue(true);
  ExpectVec(T("T").Position(), {0, 0, 0});
  // The reset leaves the rotation where the play ended, at 90 degrees, instead of returning it to
  // S.
  EXPECT_TRUE(IsRotation(T("T").Rotation(), {0, 90, 0}));
}

TEST_F(TransformTweenTest, CompletionComesFromTheMoveAlone) {
  TransformTween& t = LoadPoses(R"("_needMove": true)");
  t.Execute(true);
  Step(0.5);
  // Tween() hands out the move only, so killing through it leaves two plays running, whereas Kill
  // on the component ends all three.
  t.Tween().Kill();  // the move; rotation and scale play on
  Step(1);
  EXPECT_TRUE(IsRotation(T("T").Rotation(), {0, 90, 0}));
  ExpectVec(T("T").LocalScale(), {2, 2, 2});
  EXPECT_EQ(completions, 0);
  // Rotation and scale have both run out by now, yet without the move nothing marks the tween as
  // completed. Code that kills this handle has to expect that.
  EXPECT_FALSE(t.IsCompleted());
}

TEST_F(TransformTweenTest, StopKillAndRefusalActOnAllThreePlays) {
  TransformTween& t = LoadPoses(R"("_canBeInterrupted": false)");
  t.Execute(true);
  Step(0.5);
  t.Execute(false);
  Step(0.25);
  // No part is flagged for the reset, so the play starts from the target's own (0, 5, 0). At 0.75
  // that gives x = 3 and y = 5 - 3.75 = 1.25.
  ExpectVec(T("T").Position(), {3, 1.25f, 0});  // refused: the first play goes on
  t.Stop();
  // Stop rewinds all three parts to where the play began, which is the target's authored pose and
  // not S.
  ExpectVec(T("T").Position(), {0, 5, 0});
  EXPECT_TRUE(IsRotation(T("T").Rotation(), {0, 0, 30}));
  ExpectVec(T("T").LocalScale(), {3, 3, 3});
  t.Execute(false);  // a stopped play no longer blocks
  // Three plays for the new Execute; if the stopped ones were left paused there would be six.
  EXPECT_EQ(ActiveTweens(), 3u) << "the stopped plays are killed";
  Step(0.5);
  t.Kill();
  EXPECT_EQ(ActiveTweens(), 0u);
  Step(1);
  EXPECT_EQ(completions, 0);
}

TEST_F(TransformTweenTest, AMissingPoseIsLoggedAndNothingPlays) {
  ExpectErrors();
  Load(R"({"name": "T", "transform": {"position": [1, 2, 3]},
           "components": [{"type": "TransformTween", "_duration": 1, "_needMove": true}]})");
  // Creation needs the start pose alone, so the missing end pose is not reported until Execute
  // asks for it.
  EXPECT_TRUE(log.ContainsError("no start pose"));
  auto& t = Get<TransformTween>("T");
  t.Execute(true);
  EXPECT_TRUE(log.ContainsError("no end pose"));
  EXPECT_TRUE(t.IsCompleted());
  EXPECT_EQ(ActiveTweens(), 0u);
  // Neither the failed reset nor the failed play may move the object part of the way.
  ExpectVec(T("T").Position(), {1, 2, 3});
}

namespace {
// Game code holds tweens by their base, as a button with a list of tweens does.
struct TweenUser : Engine::Component {
  // Holds references to the base type, so a single list can mix different tween components.
  std::vector<Engine::Ref<AbstractTween>> _tweens;
  static void Describe(Engine::TypeBuilder<TweenUser>& t) { t.Field("_tweens", &TweenUser::_tweens); }
};
}  // namespace

TEST_F(TweenFamilyTest, AuthoredReferencesNameAnyTweenByItsBase) {
  // This type exists only in the test, so it has to be registered before a scene can name it.
  registry.Register<TweenUser>("TweenUser");
  Load(R"({"id": "s", "name": "S", "components": [{"type": "ScaleTween", "_duration": 1, "_endScale": [2, 2, 2]}]},
          {"id": "p", "name": "P", "components": [{"type": "PunchPosition", "_duration": 1, "_punch": [0, 1, 0]}]},
          {"name": "User", "components": [{"type": "TweenUser", "_tweens": ["#s:AbstractTween", "#p:AbstractTween"]}]})");
  // The part after the colon in a reference picks a component by type, and the base name finds the
  // concrete tween on that object.
  auto& user = Get<TweenUser>("User");
  ASSERT_EQ(user._tweens.size(), 2u);
  EXPECT_EQ(user._tweens[0].Get(), &Get<ScaleTween>("S"));
  EXPECT_EQ(user._tweens[1].Get(), &Get<PunchPosition>("P"));
  // The calls go through the base, so a scale and a punch are started in the same way.
  for (auto& tween : user._tweens) tween->Execute(true);
  Step(1);
  for (auto& tween : user._tweens) EXPECT_TRUE(tween->IsCompleted());
  EXPECT_EQ(T("S").LocalScale(), Vec3(2, 2, 2));
}

TEST_F(TweenFamilyTest, EveryComponentLoadsByNameWithItsCodeDefaults) {
  ExpectErrors();  // bare objects: no graphic, no rectangle, no poses
  struct Case {
    const char* Type;
    const char* Field;
    nlohmann::json Expected;
  };
  const Case cases[] = {
      {"AlphaTween", "_startAlpha", 0},
      {"AlphaTween", "_endAlpha", 0},
      {"MoveAnchoredTween", "_endPosition", nlohmann::json::array({0, 0})},
      {"RotationTween", "_rotateMode", "FastBeyond360"},
      {"QuaternionRotationTween", "_useLocalSpace", true},
      {"ScaleTween", "_endScale", nlohmann::json::array({0, 0, 0})},
      {"PathTween", "_pathType", "Linear"},
      {"PathTween", "_pathMode", "Full3D"},
      {"PunchPosition", "_vibrato", 10},
      {"PunchPosition", "_elasticity", 0.5},
      {"PunchPosition", "_loopType", "Incremental"},
      {"TransformTween", "_needMove", false},
      {"TransformTween", "_needRotate", false},
      {"TransformTween", "_needScale", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Type) + "." + c.Field);
    // Only the type is given, so what is written back out comes from the defaults in the code.
    Load(std::string(R"({"name": "D", "components": [{"type": ")") + c.Type + R"("}]})");
    const nlohmann::json doc = Engine::SceneLoader::Write({&Object("D")}, registry, nullptr);
    // The JSON library compares integers and floats by value, so an expected 0 also matches a
    // field written as 0.0.
    EXPECT_EQ(doc["objects"][0]["components"][0][c.Field], c.Expected);
    // The lookup by base has to work for each type in the table, as authored references depend on
    // it.
    EXPECT_NE(Object("D").GetComponent<AbstractTween>(), nullptr);
    Engine::SceneObject::Destroy(&Object("D"));
    Frames(1);
  }
}
