/*
 * Drives scalpel operations over straight paths and checks progress, target, guide line, clip or
 * mesh reveal, hint hand, blood beads and the rating of the finger's accuracy. Progress is the sum
 * of the accepted drag lengths divided by the on-screen length of the path, and the other values
 * follow from it. Some react inside the drag, such as the target and completion; the clip, the
 * mesh and the beads are read after another frame. A test starts an operation with Init and
 * StartOperation and then mixes drags with frames. One test calls the guide line directly, with no
 * scene.
 */
#include "engine/anim/Animation.h"
#include "engine/authoring/AssetCache.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameTypes.h"
#include "game/operations/stroke/GuideLine.h"
#include "game/operations/stroke/ScalpelOperation.h"
#include "tests/common/InlineScene.h"
#include "tests/common/OperationScene.h"
#include "tests/common/TestRuntime.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using Engine::Vec3;

// An orthographic camera over the x-z plane at 100 pixels per world unit, so both 2-unit paths
// measure 200 pixels on screen.
constexpr const char* SCENE = R"({
  "objects": [
    {"id": "camera", "name": "Camera", "tag": "MainCamera",
     "transform": {"position": [0, 10, 0], "rotation": [90, 0, 0]},
     "components": [{"type": "Camera", "_orthographic": true, "_orthographicSize": 4.8}]},
    {"id": "spawn", "name": "Spawn", "transform": {"position": [0, 0.5, -3]}},
    {"id": "cut", "name": "Cut",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/blade-1.item.json", "items/scalpel.instrument.json"]},
       {"type": "ScalpelOperation", "Anim": "#anim:Animation", "AnimationName": "IncisionA",
        "_startPoint": "#cut-start", "_endPoint": "#cut-end", "_inputTypes": ["Right", "UpRight"],
        "_line": "#cut-line:LineRenderer", "_hand": "#hand"}]},
    {"id": "cut-start", "name": "Start", "parent": "cut", "transform": {"position": [-1, 0, 0]}},
    {"id": "cut-end", "name": "End", "parent": "cut", "transform": {"position": [1, 0, 0]}},
    {"id": "cut-line", "name": "Line", "parent": "cut", "active": false, "components": [{"type": "LineRenderer"}]},
    {"id": "anim", "name": "Anim", "parent": "cut", "transform": {"position": [-1, 0, 0]},
     "components": [{"type": "Animation", "_clips": ["anim/sandbox/incision-a.clip.json"], "PlayAutomatically": false}]},
    {"id": "anim-cut", "name": "Cut", "parent": "anim"},
    {"id": "hand", "name": "Hand"},
    {"id": "slit", "name": "Slit",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/scalpel.instrument.json"]},
       {"type": "ShaderScalpelOperation", "_startPoint": "#slit-start", "_endPoint": "#slit-end",
        "_inputTypes": ["Down"], "_mesh": "#slit-mesh:MeshRenderer", "_line": "#slit-line:LineRenderer"}]},
    {"id": "slit-start", "name": "Start", "parent": "slit", "transform": {"position": [0, 0, 1]}},
    {"id": "slit-end", "name": "End", "parent": "slit", "transform": {"position": [0, 0, -1]}},
    {"id": "slit-mesh", "name": "Mesh", "parent": "slit",
     "components": [{"type": "MeshRenderer", "_mesh": "meshes/sandbox/incision-strip.mesh.json",
                     "_sharedMaterial": "art/materials/incision.material.json"},
                    {"type": "IncisionBeads", "_sprite": "art/incision/bead.svg", "_count": 4, "_length": 2,
                     "_growth": 0.25, "_growRate": 1}]},
    {"id": "slit-line", "name": "Line", "parent": "slit", "active": false, "components": [{"type": "LineRenderer"}]},
    {"id": "dot", "name": "Dot",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/scalpel.instrument.json"]},
       {"type": "ShaderScalpelOperation", "_startPoint": "#dot-low", "_endPoint": "#dot-high",
        "_inputTypes": ["Up"], "_line": "#dot-line:LineRenderer", "_mesh": "#slit-mesh:MeshRenderer"}]},
    {"id": "dot-low", "name": "Low", "parent": "dot", "transform": {"position": [2, 0, 2]}},
    {"id": "dot-high", "name": "High", "parent": "dot", "transform": {"position": [2, 3, 2]}},
    {"id": "dot-line", "name": "Line", "parent": "dot", "active": false, "components": [{"type": "LineRenderer"}]},
    {"id": "blunt", "name": "Blunt",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/blade-1.item.json", "items/blade-2.item.json"]},
       {"type": "ShaderScalpelOperation", "_startPoint": "#slit-start", "_endPoint": "#slit-end",
        "_inputTypes": ["Down"], "_line": "#blunt-line:LineRenderer", "_mesh": "#slit-mesh:MeshRenderer"}]},
    {"id": "blunt-line", "name": "Line", "parent": "blunt", "active": false, "components": [{"type": "LineRenderer"}]}
  ]
})";

class StrokeTest : public GameTesting::OperationSceneTest {
 protected:
  StrokeTest() {
    LoadScene(SCENE, "stroke-test");
    cut = Object("Cut").GetComponent<ScalpelOperation>();
    slit = Object("Slit").GetComponent<ShaderScalpelOperation>();
  }

  Vec3 Target(Operation& op) { return op.TargetPositionController->Value(); }
  Engine::AnimationState* Clip() { return Object("Cut/Anim").GetComponent<Engine::Animation>()->State("IncisionA"); }
  Engine::Transform& Hand() { return Object("Hand").GetTransform(); }
  [[nodiscard]] float LastActivity() const { return cut->Hint()->LastActivityTime(); }

  // Attaches no completion handler; a test that counts completions adds its own, before the start
  // if one raised inside it must count too.
  void Start(Operation& op) {
    op.Init(spawn, nullptr);
    op.StartOperation();
  }

  ScalpelOperation* cut = nullptr;
  ShaderScalpelOperation* slit = nullptr;
};

void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_F(StrokeTest, OnlyAcceptedDirectionsAdvanceTheCut) {
  Start(*cut);
  // The path is 2 units long and a unit is 100 pixels, so a drag length here counts as pixels out
  // of 200.
  EXPECT_FLOAT_EQ(cut->TargetUIDistance(), 200);
  EXPECT_EQ(cut->Progress(), 0);
  const Vec3 before = Target(*cut);
  for (InputType ignored : {InputType::Left, InputType::Down, InputType::Up, InputType::DownRight, InputType::UpLeft}) {
    Drag(ignored, 3);
    EXPECT_EQ(cut->Progress(), 0);
    EXPECT_EQ(Target(*cut), before) << "an ignored drag leaves the target alone";
  }
  Drag(InputType::Right, 3);
  Drag(InputType::UpRight, 2);
  // Lengths add up across accepted directions: (3 + 2) / 200 = 0.025.
  EXPECT_FLOAT_EQ(cut->Progress(), 5.0f / 200);
  ExpectNear(Target(*cut), cut->PathPoint(5.0f / 200), "the target is the path point of the progress");
}

TEST_F(StrokeTest, TheCompletingDragPassesOneButTheTargetStopsAtTheEnd) {
  Start(*cut);
  Engine::Ref<Instrument> tool(cut->CurrentInstrument());
  ASSERT_TRUE(tool);
  int completions = 0;
  cut->onComplete.Add([&](Operation&) { ++completions; });
  // 150 / 200 = 0.75, and the next 90 make 240 / 200 = 1.2. Progress keeps the excess; the target
  // is held at the end point.
  Drag(InputType::Right, 150);
  EXPECT_FLOAT_EQ(cut->Progress(), 0.75f);
  Frames(1);
  Drag(InputType::Right, 90);
  EXPECT_FLOAT_EQ(cut->Progress(), 1.2f);
  EXPECT_EQ(completions, 1) << "completed inside the drag";
  ExpectNear(Target(*cut), {1, 0, 0}, "the target is the end point, not beyond");
  EXPECT_FALSE(tool) << "the instrument is destroyed";
  EXPECT_FALSE(cut->IsLogicRunning());
  EXPECT_FALSE(Object("Cut/Line").ActiveSelf());

  Drag(InputType::Right, 50);
  EXPECT_FLOAT_EQ(cut->Progress(), 1.2f) << "no input reaches a completed operation";
  EXPECT_EQ(completions, 1);
}

TEST_F(StrokeTest, LiftingKeepsTheProgressAndSendsTheInstrumentHome) {
  Start(*cut);
  Engine::Transform& tool = cut->CurrentInstrument()->GetTransform();
  Down();
  Drag(InputType::Right, 100);
  // The target moves inside the drag, but the instrument glides, so it needs frames before its
  // position can be compared.
  Frames(40);
  ExpectNear(tool.Position(), {0, 0, 0}, "the instrument reached the middle of the path");
  Up();
  EXPECT_EQ(cut->Progress(), 0.5f);
  ExpectNear(Target(*cut), spawn->Position(), "released, it heads for the spawn point");
  Frames(40);
  ExpectNear(tool.Position(), spawn->Position(), "and gets there");
  Down();
  EXPECT_EQ(cut->Progress(), 0.5f);
  ExpectNear(Target(*cut), {0, 0, 0}, "touching again returns it to the path point");
}

TEST(GuideLineTest, CoversWhatIsLeftToCutAndNeverPassesTheEnd) {
  Engine::LogCapture log;
  Engine::Runtime runtime;
  auto& line = runtime.ActiveScene().CreateObject("Line").AddComponent<Engine::LineRenderer>();
  const Vec3 start(-1, 0, 0), end(1, 0, 0);
  struct Case {
    float Progress;
    float MovingX;
  };
  float offset = 0;
  // A progress of 0.25 puts point 1 at -1 + 2 * 0.25 = -0.5. A completing drag can overshoot to
  // values like 1.2; there and at -0.3 the moving point must stay on the ends.
  for (const Case& c : {Case{0, -1}, Case{0.25f, -0.5f}, Case{1, 1}, Case{1.2f, 1}, Case{-0.3f, -1}}) {
    GuideLine::Update(line, start, end, c.Progress, 2, 0.11f, offset);
    ASSERT_EQ(line.PositionCount(), 2);
    ExpectNear(line.GetPosition(0), {1, 0.11f, 0}, "point 0 stays on the raised end point");
    ExpectNear(line.GetPosition(1), {c.MovingX, 0.11f, 0}, "point 1 follows the clamped progress");
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StrokeTest, TheGuideLineShrinksTowardsTheEndAndItsTextureCrawls) {
  Object("Cut/Line").SetActive(false);
  Start(*cut);
  Engine::LineRenderer& line = *cut->Line();
  EXPECT_TRUE(line.Owner().ActiveSelf());
  ExpectNear(line.GetPosition(0), {1, 0.11f, 0}, "from the end point");
  ExpectNear(line.GetPosition(1), {-1, 0.11f, 0}, "to the start point before any drag");
  // Read after the start, so that the difference covers just the three frames below: 3 * 2 / 60 =
  // 0.1.
  const float offsetBefore = line.GetMaterial().MainTextureOffset.x;
  Drag(InputType::Right, 100);
  Frames(3);
  ExpectNear(line.GetPosition(1), {0, 0.11f, 0}, "half cut, half left");
  EXPECT_NEAR(line.GetMaterial().MainTextureOffset.x - offsetBefore, 3 * 2.0f / 60, 1e-4f) << "2 units per second";
}

TEST_F(StrokeTest, TheScalpelClipIsHiddenUntilStartAndRunsBackwardsWithTheCut) {
  Engine::SceneObject& anim = Object("Cut/Anim");
  // Init is called apart from StartOperation here, because the hidden state exists between the
  // two.
  cut->Init(spawn, nullptr);
  EXPECT_FALSE(anim.ActiveSelf()) << "hidden from Init on";
  cut->StartOperation();
  EXPECT_TRUE(anim.ActiveSelf());
  ASSERT_NE(Clip(), nullptr);
  EXPECT_TRUE(Clip()->IsPlaying());
  EXPECT_FLOAT_EQ(Clip()->NormalizedTime(), 1) << "before the cut the clip stands at its end";
  Frames(1);
  // 50 / 200 = 0.25 of the cut, and the clip runs the other way: 1 - 0.25 = 0.75. The frame after
  // the drag lets the clip take over the new progress.
  Drag(InputType::Right, 50);
  Frames(1);
  EXPECT_FLOAT_EQ(Clip()->NormalizedTime(), 0.75f);
  // The clip scales the cut open from the start point (keys 0.834 at time 0, 0.01 at time 1).
  EXPECT_NEAR(Object("Cut/Anim/Cut").GetTransform().LocalScale().x, 0.01f + 0.824f * 0.25f, 1e-3f);
  // 50 + 150 = 200 pixels, exactly the whole path, so this drag completes the cut at a progress of
  // 1.
  Drag(InputType::Right, 150);
  EXPECT_EQ(Clip()->Speed(), 0) << "frozen at completion";
  const float frozen = Clip()->NormalizedTime();
  Frames(5);
  EXPECT_FLOAT_EQ(Clip()->NormalizedTime(), frozen);
}

TEST_F(StrokeTest, TheHintHandSweepsAfterThreeIdleSecondsAndRestsAtTheEnd) {
  EXPECT_FALSE(Object("Hand").ActiveSelf()) << "hidden from the load on";
  Start(*cut);
  const auto step = [this] { Step(0.1); };
  // The idle clock starts at 0, so the hint waits for the game clock to pass 3 s.
  while (Engine::Time::TimeSinceStart() <= 2.95f) {
    EXPECT_FALSE(cut->Hint()->IsShowing()) << Engine::Time::TimeSinceStart();
    step();
  }
  for (int i = 0; i < 2 && !cut->Hint()->IsShowing(); ++i) step();
  ASSERT_TRUE(cut->Hint()->IsShowing());
  EXPECT_TRUE(Object("Hand").ActiveSelf());
  // 0.4 of the path per second: a sweep takes 2.5 s, then the hand rests 1 s at the end point.
  for (int i = 0; i < 15; ++i) step();
  // The hint may have run for part of a step before the count begins, hence 1.6 s and not 1.5: -1
  // + 2 * 0.4 * 1.6 = 0.28. The tolerance of 0.1 is a little more than the 0.08 the hand covers in
  // a step.
  EXPECT_NEAR(Hand().Position().x, -1 + 2 * 0.4f * 1.6f, 0.1f) << "mid-sweep";
  for (int i = 0; i < 12; ++i) step();  // 2.8 s after the start of the sweep
  ExpectNear(Hand().Position(), {1, 0, 0}, "at the end");
  for (int i = 0; i < 6; ++i) step();  // 3.4 s
  ExpectNear(Hand().Position(), {1, 0, 0}, "still resting at the end");
  // Sweep and rest last 2.5 + 1 = 3.5 s, so 3.8 s is 0.3 s into the next sweep, near x = -1 + 2 *
  // 0.4 * 0.3 = -0.76.
  for (int i = 0; i < 4; ++i) step();  // 3.8 s: back at the start and sweeping again
  EXPECT_LT(Hand().Position().x, -0.5f) << "jumped back to the start";
  EXPECT_TRUE(Object("Hand").ActiveSelf());

  // A touch stops and hides it; holding the finger down longer than 3 s starts it again.
  Down();
  EXPECT_FALSE(cut->Hint()->IsShowing());
  EXPECT_FALSE(Object("Hand").ActiveSelf());
  ExpectNear(Hand().Position(), {-1, 0, 0}, "parked at the start point");
  EXPECT_FLOAT_EQ(LastActivity(), Engine::Time::TimeSinceStart());
  // Ten one-pixel drags take 1 s and the 22 steps below 2.2 s, which makes 3.2 s since the press.
  // Had the drags restarted the idle clock, the hint would still be waiting at the last check.
  for (int i = 0; i < 10; ++i) {
    Drag(InputType::Right, 1);  // drags are not activity
    step();
  }
  EXPECT_FALSE(cut->Hint()->IsShowing());
  for (int i = 0; i < 22; ++i) step();
  EXPECT_TRUE(cut->Hint()->IsShowing()) << "held for more than 3 s";
  // Lifting restamps the idle clock; the next touch stops the hint again.
  Up();
  EXPECT_FLOAT_EQ(LastActivity(), Engine::Time::TimeSinceStart());
  Down();
  EXPECT_FALSE(cut->Hint()->IsShowing());
}

TEST_F(StrokeTest, CompletingWhileTheHintRunsLeavesNoHint) {
  Start(*cut);
  for (int i = 0; i < 40 && !cut->Hint()->IsShowing(); ++i) Step(0.1);
  ASSERT_TRUE(cut->Hint()->IsShowing());
  Drag(InputType::Right, 250);
  EXPECT_FALSE(cut->Hint()->IsShowing());
  EXPECT_FALSE(Object("Hand").ActiveSelf());
  for (int i = 0; i < 50; ++i) Step(0.1);
  EXPECT_FALSE(cut->Hint()->IsShowing()) << "no hint over a finished cut";
  EXPECT_FALSE(Object("Hand").ActiveSelf());
}

TEST_F(StrokeTest, TheShaderScalpelRevealsItsMeshOnLogicFramesOnly) {
  Engine::MeshRenderer& mesh = *slit->Mesh();
  Start(*slit);
  EXPECT_TRUE(slit->Line()->Owner().ActiveSelf());
  EXPECT_EQ(mesh.GetMaterial().GetFloat("_Progress"), 0);
  Drag(InputType::Down, 80);
  Frames(1);
  EXPECT_FLOAT_EQ(mesh.GetMaterial().GetFloat("_Progress"), 0.4f);
  int completions = 0;
  slit->onComplete.Add([&](Operation&) { ++completions; });
  // 80 + 150 = 230 pixels, past the end. Completion ends the logic frames, which are what push the
  // progress to the material, so the 0.4 from the earlier drag remains.
  Drag(InputType::Down, 150);
  EXPECT_EQ(completions, 1) << "completes without an animation";
  Frames(2);
  EXPECT_FLOAT_EQ(mesh.GetMaterial().GetFloat("_Progress"), 0.4f) << "the completing drag does not update it";
  EXPECT_FALSE(slit->Line()->Owner().ActiveSelf());
}

// Four beads at an eighth, three eighths, five eighths and seven eighths of the cut, each full a
// quarter of the cut after the blade passed it; what is drawn catches up at one cut a second.
TEST_F(StrokeTest, BeadsOfBloodWellUpBehindTheShaderScalpelAndAllGrowFullOnceItIsDone) {
  IncisionBeads& beads = *slit->Beads();
  ASSERT_EQ(beads.BeadCount(), 4);
  Start(*slit);
  Frames(1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(beads.BeadSize(i), 0) << "no blood before the cut, bead " << i;
  Drag(InputType::Down, 100);  // half the cut
  Step(0.1);
  Step(0.1);  // the cut's progress reaches the beads within a frame
  EXPECT_GT(beads.ShownProgress(), 0);
  // At one cut a second, 0.2 s can show at most 0.2, although the cut is already at 0.5.
  EXPECT_LE(beads.ShownProgress(), 0.2f + 1e-4f) << "no jump";
  for (int i = 0; i < 6; ++i) Step(0.1);
  EXPECT_FLOAT_EQ(beads.ShownProgress(), 0.5f) << "caught up, and no further";
  // Bead 0 sits at 0.125, so (0.5 - 0.125) / 0.25 = 1.5 and it is full; bead 1 sits at 0.375,
  // which gives 0.125 / 0.25 = 0.5. Both sizes are kept for comparison with the final ones.
  const float behind = beads.BeadSize(0), growing = beads.BeadSize(1);
  EXPECT_EQ(beads.BeadSize(2), 0) << "ahead of the blade";
  EXPECT_EQ(beads.BeadSize(3), 0);
  Drag(InputType::Down, 150);  // done: the rest of the cut in one drag
  // The beads go on growing after the operation has completed; 2 s suffice for the remaining half
  // of the cut at one cut a second.
  for (int i = 0; i < 20; ++i) Step(0.1);
  for (int i = 0; i < 4; ++i) EXPECT_GT(beads.BeadSize(i), 0) << "every bead welled up, bead " << i;
  EXPECT_FLOAT_EQ(behind, beads.BeadSize(0)) << "the first was full at half the cut";
  // Dividing by the bead's own final size gives its share of growth without knowing how large this
  // bead gets.
  EXPECT_NEAR(growing / beads.BeadSize(1), 0.5f, 1e-4f) << "the second half grown, an eighth past it";
  EXPECT_EQ(beads.BeadSize(4), 0) << "out of range";
}

TEST_F(StrokeTest, APathWhoseEndsMeetOnScreenCompletesWithTheFirstAcceptedDrag) {
  // Announced up front, because the start reports the path as an error.
  ExpectErrors();
  // The end points are (2, 0, 2) and (2, 3, 2), apart in height alone, and the camera looks
  // straight down, so both land on the same pixel.
  auto* dot = Object("Dot").GetComponent<ShaderScalpelOperation>();
  int completions = 0;
  dot->onComplete.Add([&](Operation&) { ++completions; });
  Start(*dot);
  EXPECT_EQ(dot->TargetUIDistance(), 0);
  EXPECT_TRUE(log.Contains("ends meet on screen"));
  EXPECT_EQ(dot->Progress(), 0) << "no division by zero before a drag";
  Frames(2);
  // Dot drives the same mesh as the slit, so the untouched material is read there.
  EXPECT_EQ(Object("Slit/Mesh").GetComponent<Engine::MeshRenderer>()->GetMaterial().GetFloat("_Progress"), 0);
  Drag(InputType::Down, 3);
  EXPECT_EQ(dot->Progress(), 0);
  // With a length of zero no fraction can be formed; half a pixel in an accepted direction already
  // sets the progress to exactly 1.
  Drag(InputType::Up, 0.5f);
  EXPECT_EQ(dot->Progress(), 1);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(std::isfinite(Target(*dot).y));
}

TEST_F(StrokeTest, AChainWithoutAnInstrumentIsReportedAndStillPlays) {
  ExpectErrors();
  // Blunt carries two blades and no instrument, so the operation has no tool to move, yet frames
  // and drags must work with a null CurrentInstrument.
  auto* blunt = Object("Blunt").GetComponent<ShaderScalpelOperation>();
  Start(*blunt);
  EXPECT_TRUE(log.Contains("does not end in an instrument"));
  EXPECT_EQ(blunt->CurrentInstrument(), nullptr);
  Frames(2);
  Drag(InputType::Down, 250);
  EXPECT_FALSE(blunt->IsLogicRunning());
}

}  // namespace

namespace {

// The cut rated by where the finger was during its drags: along the line it is perfect; the
// further the finger strays (in screen heights), the lower, down to nothing at the worst.
TEST_F(StrokeTest, TheCutIsRatedByHowFarTheFingerStrayedFromTheLine) {
  // Each run on a fresh patient: a completed cut does not start over.
  auto fresh = [this] {
    // The load replaces the scene, so spawn and cut must be looked up again before Start uses
    // them.
    ASSERT_TRUE(Engine::Testing::LoadInlineScene(*runtime, SCENE, "stroke-test"));
    spawn = &Object("Spawn").GetTransform();
    cut = Object("Cut").GetComponent<ScalpelOperation>();
    Start(*cut);
  };
  const Engine::Camera* camera = Engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  // Taken from the camera as plain values before the first reload, so nothing later depends on the
  // camera.
  const float height = camera->ScreenSize().y;
  const Vec3 s = camera->WorldToScreenPoint({-1, 0, 0});
  const Vec3 e = camera->WorldToScreenPoint({1, 0, 0});
  const Engine::Vec2 start(s.x, s.y);
  const Engine::Vec2 end(e.x, e.y);
  // A quarter turn maps (x, y) to (-y, x), so a path of (200, 0) gives the unit vector (0, 1).
  // Multiplied by Stray * height it moves the finger off the line by that many pixels.
  const Engine::Vec2 across = glm::normalize(Engine::Vec2(-(end - start).y, (end - start).x));
  struct Case {
    float Stray;  // screen heights off the line, all the way
    float Rating;
  };
  auto& pointers = runtime->Service<Engine::PointerInput>();
  // The ratings fit a straight fall from 1 at 0.02 to 0 at 0.1: for 0.06 it is (0.1 - 0.06) / 0.08
  // = 0.5. The outer values check that the rating stays within 0 and 1.
  for (const Case& c : std::vector<Case>{{0, 1}, {0.02f, 1}, {0.06f, 0.5f}, {0.1f, 0}, {0.3f, 0}}) {
    SCOPED_TRACE(c.Stray);
    fresh();
    EXPECT_FLOAT_EQ(cut->KindRating(), 1) << "nothing strayed before the first drag";
    int slips = 0;
    cut->onSlip.Add([&](Operation&) { ++slips; });
    // Each stroke drags 2 * 20 = 40 pixels, so four reach 160 of 200 and the cut stays unfinished
    // while it is rated.
    for (int i = 1; i <= 4; ++i) {
      const Engine::Vec2 at = start + (end - start) * (static_cast<float>(i) / 5) + across * (c.Stray * height);
      // The frame in between lets the pointer position take effect before the drags, which are
      // rated by where the finger is.
      pointers.PointerDown(0, at);
      Frames(1);
      Down();
      // Two drags in one stroke, so a slip reported per drag would give 8 where 4 are expected.
      Drag(InputType::Right, 20);
      Drag(InputType::Right, 20);
      pointers.PointerUp(0, at);
      Up();
      Frames(1);
    }
    EXPECT_NEAR(cut->MeanStray(), c.Stray, 1e-4f);
    EXPECT_NEAR(cut->KindRating(), c.Rating, 1e-4f);
    // Half way to the worst the patient feels it: once a stroke.
    EXPECT_EQ(slips, c.Stray >= 0.05f ? 4 : 0);
  }
  // Past an end the finger is as far as from that end; ignored directions do not count at all.
  fresh();
  // Half a path beyond the end is 100 pixels. The point lies on the extended line, so measuring to
  // an endless line would give 0; the distance to the end point gives 100 / height.
  pointers.PointerDown(0, end + (end - start) * 0.5f);
  Frames(1);
  Drag(InputType::Left, 100);
  EXPECT_EQ(cut->MeanStray(), 0);
  Drag(InputType::Right, 10);
  EXPECT_NEAR(cut->MeanStray(), glm::length(end - start) * 0.5f / height, 1e-4f);
  pointers.PointerUp(0, end);
}

}  // namespace
