/*
 * Checks the catheter and thread operations through simulated touches and drags that push an
 * instrument along a path, with time stepped to see hints, delayed completion and the closing of
 * the wound. One inline scene holds several operations; a test starts those it needs and counts
 * completions through a handler. Drags are given in pixels and a path is 200 pixels long, so a
 * drag of 50 is a quarter of the way. The catheter completes half a second after the drag that
 * fills its path, the thread within that drag.
 */
#include "engine/anim/Animation.h"
#include "engine/authoring/AssetCache.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "game/GameTypes.h"
#include "game/operations/catheter/CatheterOperation.h"
#include "game/operations/catheter/ThreadsOperation.h"
#include "tests/common/InlineScene.h"
#include "tests/common/OperationScene.h"
#include "tests/common/TestRuntime.h"

#include <deque>
#include <string>
#include <vector>

namespace {

using Engine::Vec3;

// An orthographic camera over the x-z plane at 100 pixels per world unit: every 2-unit path
// measures 200 pixels on screen.
constexpr const char* SCENE = R"({
  "objects": [
    {"id": "camera", "name": "Camera", "tag": "MainCamera",
     "transform": {"position": [0, 10, 0], "rotation": [90, 0, 0]},
     "components": [{"type": "Camera", "_orthographic": true, "_orthographicSize": 4.8}]},
    {"id": "spawn", "name": "Spawn", "transform": {"position": [0, 0.5, -3]}},
    {"id": "vessel", "name": "Vessel",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/tube-1.item.json", "items/catheter.instrument.json"]},
       {"type": "CatheterOperation", "_startPoint": "#vessel-start", "_endPoint": "#vessel-end",
        "_inputTypes": ["Right", "UpRight"], "_line": "#vessel-line:LineRenderer", "_hand": "#hand"}]},
    {"id": "vessel-start", "name": "Start", "parent": "vessel", "transform": {"position": [-1, 0, 0]}},
    {"id": "vessel-end", "name": "End", "parent": "vessel", "transform": {"position": [1, 0, 0]}},
    {"id": "vessel-line", "name": "Line", "parent": "vessel", "active": false, "components": [{"type": "LineRenderer"}]},
    {"id": "hand", "name": "Hand"},
    {"id": "quick", "name": "Quick",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/catheter.instrument.json"]},
       {"type": "CatheterOperation", "_startPoint": "#vessel-start", "_endPoint": "#vessel-end",
        "_inputTypes": ["Right"], "_line": "#quick-line:LineRenderer", "_hand": "#quick-hand",
        "_inactivityDuration": 0.1}]},
    {"id": "quick-line", "name": "Line", "parent": "quick", "active": false, "components": [{"type": "LineRenderer"}]},
    {"id": "quick-hand", "name": "Quick Hand"},
    {"id": "odd", "name": "Odd",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/scalpel.instrument.json"]},
       {"type": "CatheterOperation", "_startPoint": "#vessel-start", "_endPoint": "#vessel-end",
        "_inputTypes": ["Right"], "_line": "#odd-line:LineRenderer", "_hand": "#odd-hand"}]},
    {"id": "odd-line", "name": "Line", "parent": "odd", "active": false, "components": [{"type": "LineRenderer"}]},
    {"id": "odd-hand", "name": "Odd Hand"},
    {"id": "stitch", "name": "Stitch",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/needle-1.item.json", "items/thread.instrument.json"]},
       {"type": "ThreadsOperation", "Anim": "#stitch-anim:Animation", "AnimationName": "IncisionA",
        "_startPoint": "#stitch-start", "_endPoint": "#stitch-end", "_inputTypes": ["Down"],
        "_hand": "#stitch-hand", "_trail": "#stitch-hand:TrailRenderer", "_thread": "#stitch-thread"}]},
    {"id": "stitch-start", "name": "Start", "parent": "stitch", "transform": {"position": [0, 0, 1]}},
    {"id": "stitch-end", "name": "End", "parent": "stitch", "transform": {"position": [0, 0, -1]}},
    {"id": "stitch-anim", "name": "Anim", "parent": "stitch",
     "components": [{"type": "Animation", "_clips": ["anim/sandbox/incision-a.clip.json"], "PlayAutomatically": false}]},
    {"id": "stitch-anim-cut", "name": "Cut", "parent": "stitch-anim"},
    {"id": "stitch-thread", "name": "Thread", "parent": "stitch"},
    {"id": "stitch-wound", "name": "Wound", "parent": "stitch", "transform": {"position": [0.1, 0, 0.2], "rotation": [90, 90, 0]},
     "components": [{"type": "SpriteRenderer", "_sprite": "art/incision/cut.svg"}]},
    {"id": "far-wound", "name": "Far Wound", "parent": "stitch", "transform": {"position": [4, 0, 0]},
     "components": [{"type": "SpriteRenderer", "_sprite": "art/incision/cut.svg"}]},
    {"id": "stitch-hand", "name": "Stitch Hand", "components": [{"type": "TrailRenderer", "MinVertexDistance": 0.01}]},
    {"id": "seam", "name": "Seam",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/needle-1.item.json", "items/thread.instrument.json"]},
       {"type": "ThreadsOperation", "Anim": "#seam-anim:Animation", "AnimationName": "IncisionA",
        "_startPoint": "#seam-start", "_endPoint": "#seam-end", "_inputTypes": ["Down"],
        "_hand": "#seam-hand", "_trail": "#seam-hand:TrailRenderer", "_thread": "#seam-thread"}]},
    {"id": "seam-start", "name": "Start", "parent": "seam", "transform": {"position": [3, 0, 1]}},
    {"id": "seam-end", "name": "End", "parent": "seam", "transform": {"position": [3, 0, -1]}},
    {"id": "seam-anim", "name": "Anim", "parent": "seam",
     "components": [{"type": "Animation", "_clips": ["anim/sandbox/incision-a.clip.json"], "PlayAutomatically": false}]},
    {"id": "seam-anim-cut", "name": "Cut", "parent": "seam-anim"},
    {"id": "seam-thread", "name": "Thread", "parent": "seam"},
    {"id": "seam-strip", "name": "Strip", "parent": "seam", "transform": {"position": [3, 0, 1], "rotation": [0, 180, 0]},
     "components": [{"type": "MeshRenderer", "_mesh": "meshes/sandbox/incision-strip.mesh.json",
                     "_sharedMaterial": "art/materials/incision.material.json"}]},
    {"id": "seam-hand", "name": "Seam Hand", "components": [{"type": "TrailRenderer", "MinVertexDistance": 0.01}]}
  ]
})";

// The test framework builds a new fixture for each test, so each one begins with a freshly loaded
// scene and no operation started. The two pointers are borrowed from the scene's objects.
class CatheterTest : public GameTesting::OperationSceneTest {
 protected:
  CatheterTest() {
    LoadScene(SCENE, "catheter-test");
    vessel = Object("Vessel").GetComponent<CatheterOperation>();
    stitch = Object("Stitch").GetComponent<ThreadsOperation>();
  }

  // Starts `op` as the operations manager does: the completion handler is added after the start.
  int* Start(Operation& op) {
    op.Init(spawn, nullptr);
    op.StartOperation();
    // The handler keeps a pointer to its own counter, so several operations can be started in one
    // test and counted apart. A completion raised inside StartOperation comes too early to be
    // counted.
    auto& count = _completions.emplace_back(0);
    int* counter = &count;
    op.onComplete.Add([counter](Operation&) { ++*counter; });
    return counter;
  }

  CatheterOperation* vessel = nullptr;
  ThreadsOperation* stitch = nullptr;

 private:
  std::deque<int> _completions;  // stable addresses for the counters handed out
};

// Compares each axis to within 0.0001 units, a hundredth of a pixel at this scene's scale, and
// goes on after a mismatch so that all three axes are reported.
void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_F(CatheterTest, OnlyAcceptedDirectionsPushTheCatheterOrPullTheThread) {
  struct Case {
    InputType Direction;
    bool CatheterAccepts;  // the vessel takes Right and UpRight
    bool ThreadAccepts;    // the stitch takes Down
  };
  const Case cases[] = {
      {InputType::Right, true, false},      {InputType::UpRight, true, false}, {InputType::Left, false, false},
      {InputType::DownRight, false, false}, {InputType::Up, false, false},     {InputType::Down, false, true},
      {InputType::DownLeft, false, false},  {InputType::UpLeft, false, false},
  };
  // Both operations run at once and get the same drags, so a row of the table tests one as
  // accepting while the other refuses, or both as refusing.
  Start(*vessel);
  Start(*stitch);
  float vesselPixels = 0, stitchPixels = 0;
  // An accepted drag counts its full 2 pixels, the slanted UpRight as much as Right: the vessel
  // goes to 0.01, then 0.02 and stays there, while the thread stays at 0 until Down brings it to
  // 0.01.
  for (const Case& c : cases) {
    Drag(c.Direction, 2);
    if (c.CatheterAccepts) vesselPixels += 2;
    if (c.ThreadAccepts) stitchPixels += 2;
    EXPECT_FLOAT_EQ(vessel->Progress(), vesselPixels / 200) << static_cast<int>(c.Direction);
    EXPECT_FLOAT_EQ(stitch->Progress(), stitchPixels / 200) << static_cast<int>(c.Direction);
  }
  // Progress is read straight after a drag, the catheter's position only once a frame has run; at
  // 0.02 it belongs at x = -0.96.
  Frames(1);
  ExpectNear(vessel->CurrentCatheter()->GetTransform().Position(), vessel->PathPoint(vesselPixels / 200),
             "the catheter shows the progress of the accepted drags only");
}

TEST_F(CatheterTest, TheCatheterRidesThePathAndStaysThereWhenTheFingerLifts) {
  int* completions = Start(*vessel);
  ASSERT_NE(vessel->CurrentCatheter(), nullptr);
  Engine::Transform& catheter = vessel->CurrentCatheter()->GetTransform();
  ExpectNear(catheter.Position(), {-1, 0, 0}, "it jumps to the start point at start, not the spawn point");
  EXPECT_TRUE(vessel->Line()->Owner().ActiveSelf());
  // Point 1 is the end of the line that moves with the catheter, 0.11 above the path; it meets
  // point 0 when the progress is full.
  ExpectNear(vessel->Line()->GetPosition(1), {-1, 0.11f, 0}, "the guide line spans the whole vessel");
  Down();
  Drag(InputType::Right, 100);
  Frames(1);
  ExpectNear(catheter.Position(), {0, 0, 0}, "scrubbed straight to the path point, no glide");
  ExpectNear(vessel->Line()->GetPosition(1), {0, 0.11f, 0}, "the line covers what is ahead");
  Up();
  Frames(30);
  ExpectNear(catheter.Position(), {0, 0, 0}, "the scrub wins over the return to the spawn point");
  EXPECT_EQ(*completions, 0);
}

TEST_F(CatheterTest, CompletionFollowsHalfASecondAfterTheCompletingDragAndOnlyOnce) {
  int* completions = Start(*vessel);
  // Both handles are taken before the completion, which destroys the catheter: a Ref turns false
  // when its object goes, and the tween handle can still be asked, where a raw pointer would
  // dangle.
  Engine::Ref<Instrument> catheter(vessel->CurrentInstrument());
  const Engine::TweenHandle tween = vessel->Tween();
  ASSERT_TRUE(tween.IsActive());
  Frames(1);
  Drag(InputType::Right, 230);  // progress 1.15
  EXPECT_TRUE(vessel->IsCompleting());
  EXPECT_EQ(*completions, 0) << "deferred";
  Step(0.25);
  EXPECT_TRUE(vessel->IsLogicRunning()) << "logic frames go on during the wait";
  ExpectNear(catheter->GetTransform().Position(), {1, 0, 0}, "clamped at the end point");
  ExpectNear(vessel->Line()->GetPosition(1), vessel->Line()->GetPosition(0), "the line has shrunk to the end");
  // Comes 0.25 s into the wait. Had it started the wait afresh, completion would fall at 0.75 s
  // and the check at 0.55 s would fail; had it added a second completion, the count would pass 1
  // during the frames further down.
  Drag(InputType::Right, 50);  // a second completing drag
  Step(0.2);
  EXPECT_EQ(*completions, 0) << "0.45 s after the drag";
  Step(0.1);
  EXPECT_EQ(*completions, 1) << "0.55 s after the drag";
  EXPECT_FALSE(catheter) << "the catheter is destroyed";
  EXPECT_FALSE(tween.IsActive()) << "its tween is killed with it";
  EXPECT_FALSE(vessel->IsLogicRunning());
  Frames(60);
  Drag(InputType::Right, 50);
  EXPECT_EQ(*completions, 1) << "never twice";
}

TEST_F(CatheterTest, AHintStartedDuringTheWaitIsStoppedAtTheCompletion) {
  // This operation sets its idle limit to 0.1 s, short enough for a hint to start again within the
  // half-second wait.
  auto* quick = Object("Quick").GetComponent<CatheterOperation>();
  int* completions = Start(*quick);
  Step(0.2);
  ASSERT_TRUE(quick->Hint()->IsShowing()) << "idle longer than 0.1 s";
  Drag(InputType::Right, 250);
  EXPECT_FALSE(quick->Hint()->IsShowing()) << "the completing drag stops it";
  // This is 0.3 s into the wait, past the idle limit; the next step brings it to 0.6 s, past the
  // completion, which finds the hint showing.
  Step(0.3);
  ASSERT_TRUE(quick->Hint()->IsShowing()) << "and the idle check starts it again during the wait";
  Step(0.3);
  ASSERT_EQ(*completions, 1);
  EXPECT_FALSE(quick->Hint()->IsShowing());
  EXPECT_FALSE(Object("Quick Hand").ActiveSelf()) << "no hint over the finished vessel";
  Step(1);
  EXPECT_FALSE(Object("Quick Hand").ActiveSelf());
}

TEST_F(CatheterTest, AnInstrumentThatIsNoCatheterIsReportedAndStillRidesThePath) {
  // Called before the start, because that is where the wrong instrument is reported.
  ExpectErrors();
  auto* odd = Object("Odd").GetComponent<CatheterOperation>();
  int* completions = Start(*odd);
  EXPECT_TRUE(log.Contains("is not a Catheter"));
  EXPECT_EQ(odd->CurrentCatheter(), nullptr);
  Engine::Ref<Instrument> scalpel(odd->CurrentInstrument());
  ASSERT_TRUE(scalpel);
  Drag(InputType::Right, 50);
  Frames(1);
  ExpectNear(scalpel->GetTransform().Position(), {-0.5f, 0, 0}, "the scalpel moves along the path instead");
  ExpectNear(Object("Odd").GetTransform().Position(), {0, 0, 0}, "the operation itself stays put");
  // That makes 250 pixels in all, so the path is full; the two steps add up to 0.6 s, more than
  // the half-second wait.
  Drag(InputType::Right, 200);
  Step(0.3);
  Step(0.3);
  EXPECT_EQ(*completions, 1);
  EXPECT_FALSE(scalpel);
}

TEST_F(CatheterTest, TheCatheterHintSweepsWhileIdleAndHidesOnTouch) {
  Frames(1);
  EXPECT_FALSE(Object("Hand").ActiveSelf()) << "hidden on the first frame";
  Start(*vessel);
  while (Engine::Time::TimeSinceStart() <= 3.05f) Step(0.1);
  // The vessel sets no idle limit of its own, unlike the quick one, so this relies on the default,
  // which must have run out by about 3.05 s of game time.
  ASSERT_TRUE(vessel->Hint()->IsShowing());
  EXPECT_TRUE(Object("Hand").ActiveSelf());
  Step(0.5);
  EXPECT_GT(vessel->Hint()->Hand()->Position().x, -1) << "on its way along the vessel";
  Down();
  EXPECT_FALSE(vessel->Hint()->IsShowing());
  EXPECT_FALSE(Object("Hand").ActiveSelf());
  ExpectNear(vessel->Hint()->Hand()->Position(), {-1, 0, 0}, "parked at the start point");
}

TEST_F(CatheterTest, TheThreadShowsAtStartAndItsClipFollowsTheProgress) {
  Engine::SceneObject& thread = Object("Stitch/Thread");
  // Init and StartOperation are called apart instead of through Start(), because the hand and the
  // thread have to be checked between them.
  stitch->Init(spawn, nullptr);
  EXPECT_FALSE(Object("Stitch Hand").ActiveSelf()) << "the hand is hidden from Init on";
  Frames(1);
  EXPECT_FALSE(thread.ActiveSelf()) << "the thread is hidden on the first frame";
  stitch->StartOperation();
  int completions = 0;
  stitch->onComplete.Add([&](Operation&) { ++completions; });
  EXPECT_TRUE(thread.ActiveSelf());
  Engine::AnimationState* clip = Object("Stitch/Anim").GetComponent<Engine::Animation>()->State("IncisionA");
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->IsPlaying());
  Drag(InputType::Down, 50);
  Frames(1);
  EXPECT_FLOAT_EQ(clip->NormalizedTime(), 0.25f) << "forwards with the progress";
  // 50 and 160 make 210 pixels, so the path is full. No frame runs before the checks: unlike the
  // catheter, the thread does not wait.
  Drag(InputType::Down, 160);
  EXPECT_EQ(completions, 1) << "the thread completes inside the drag";
  EXPECT_EQ(clip->Speed(), 0) << "frozen";
  EXPECT_TRUE(thread.ActiveSelf()) << "the thread stays on the closed cut";
}

TEST_F(CatheterTest, TheThreadHintTrailNeverShowsAnEarlierSweep) {
  Start(*stitch);
  Engine::TrailRenderer& trail = *stitch->Trail();
  while (Engine::Time::TimeSinceStart() <= 3.05f) Step(0.1);
  ASSERT_TRUE(stitch->Hint()->IsShowing());
  for (int i = 0; i < 20; ++i) Step(0.1);
  EXPECT_GT(trail.PositionCount(), 3) << "the sweep draws a trail";
  // The sweep takes 2.5 s, the rest 1 s; just after the jump back the trail holds only new points.
  for (int i = 0; i < 20; ++i) Step(0.1);
  // About 4 s after the hint began, one cycle of 3.5 s is over and the hand is roughly 0.5 s into
  // the next. The two bounds make sure of that, since the check below would prove little with the
  // hand at rest near z = -1.
  ASSERT_LT(stitch->Hint()->Hand()->Position().z, 0.9f) << "a new sweep is under way";
  ASSERT_GT(stitch->Hint()->Hand()->Position().z, -0.5f) << "no longer resting at the end";
  // The hand moves from z = 1 down to z = -1, so what it drew on this sweep lies at or above its
  // own z. Points left from the sweep before would reach down to -1 and fail.
  for (int i = 0; i < trail.PositionCount(); ++i)
    EXPECT_GT(trail.GetPosition(i).z, stitch->Hint()->Hand()->Position().z - 1e-3f) << "no point of the previous sweep";
  Down();
  EXPECT_EQ(trail.PositionCount(), 0) << "wiped on touch";
  EXPECT_FALSE(Object("Stitch Hand").ActiveSelf());
}

TEST_F(CatheterTest, NothingCompletesInsideItsOwnStart) {
  for (Operation* op : {static_cast<Operation*>(vessel), static_cast<Operation*>(stitch)}) {
    int* completions = Start(*op);
    // 40 frames are 0.67 s, longer than the catheter's half-second wait, so a completion set off
    // by the start would have come through by now.
    Frames(40);
    EXPECT_EQ(*completions, 0);
    // The counter misses a completion raised during the start itself; untouched progress and logic
    // that still runs rule that out too.
    EXPECT_EQ(op->Progress(), 0);
    EXPECT_TRUE(op->IsLogicRunning());
  }
}

// The stitches close the cut they run along stitch by stitch: each stitch done fades the wound
// from the path's start up to it, the last one all of it, down to a faint line; a cut elsewhere
// on the patient is left alone. The wound lies along the path, 2.4 long around z = 0.2, its
// picture's left edge at z = 1.4; the row of six stitches runs from z = 1 to z = -1.
TEST_F(CatheterTest, StitchingClosesTheWoundUnderThePathStitchByStitch) {
  int* completions = Start(*stitch);
  ASSERT_NE(stitch->Wound(), nullptr);
  EXPECT_EQ(&stitch->Wound()->Owner(), &Object("Stitch/Wound"));
  const Engine::SpriteRenderer& wound = *stitch->Wound();
  const Engine::SpriteRenderer& far = *Object("Stitch/Far Wound").GetComponent<Engine::SpriteRenderer>();
  ASSERT_EQ(stitch->StitchCount(), 6);
  // Turns a z into the share of the wound's length from its left edge: z = 0, where three stitches
  // reach, gives 1.4 / 2.4 = 0.583, and the path's end at z = -1 gives 1.
  const auto across = [](float z) { return (1.4f - z) / 2.4f; };
  struct Case {
    const char* What;
    float DraggedTo;  // pixels of the whole path's 200
    int Stitches;
  };
  // A stitch counts once the progress has passed its sixth of the path: 98 pixels are 2.94 sixths,
  // so 2 stitches, and 102 are 3.06, so 3. The rows go in rising order, because each drags only
  // the difference from the one before.
  const Case cases[] = {
      {"before the first stitch", 0, 0}, {"one stitch", 200.0f / 6 + 1, 1},      {"just short of the third", 98, 2},
      {"three stitches", 102, 3},        {"just short of the last", 200 - 2, 5},
  };
  float dragged = 0;
  for (const Case& c : cases) {
    Drag(InputType::Down, c.DraggedTo - dragged);
    dragged = c.DraggedTo;
    Frames(1);
    EXPECT_EQ(stitch->StitchesDone(stitch->Progress()), c.Stitches) << c.What;
    if (c.Stitches == 0) {
      EXPECT_LE(wound.FadedTo(), wound.FadedFrom()) << c.What << ": nothing closed";
      continue;
    }
    const float reached = 1 - 2 * static_cast<float>(c.Stitches) / 6;  // z of the last stitch done
    EXPECT_FLOAT_EQ(wound.FadedFrom(), 0) << c.What << ": from the wound's end at the path's start";
    EXPECT_NEAR(wound.FadedTo(), across(reached), 1e-4f) << c.What;
    EXPECT_FLOAT_EQ(wound.FadedAlpha(), ThreadsOperation::HEALED_ALPHA) << c.What;
  }
  // The last 2 pixels fill the path, and the checks follow without a frame in between, so the
  // final closing has to happen within the drag.
  Drag(InputType::Down, 200 - dragged);
  EXPECT_EQ(*completions, 1);
  EXPECT_FLOAT_EQ(wound.FadedFrom(), 0) << "the last stitch closes it all";
  EXPECT_FLOAT_EQ(wound.FadedTo(), 1);
  EXPECT_FLOAT_EQ(wound.Color.A, 1) << "the open part keeps its colour";
  EXPECT_LE(far.FadedTo(), far.FadedFrom());
}

// A cut drawn as a strip (v from 0 at z = 1 to 1 at z = -1.1, a row of vertices every 0.2625)
// closes the same way along its v.
TEST_F(CatheterTest, StitchingClosesAStripDrawnCutAlongIt) {
  auto* seam = Object("Seam").GetComponent<ThreadsOperation>();
  int* completions = Start(*seam);
  ASSERT_NE(seam->StripWound(), nullptr);
  EXPECT_EQ(seam->Wound(), nullptr);
  const Engine::MeshRenderer& strip = *seam->StripWound();
  Drag(InputType::Down, 102);  // three stitches of six: the row has reached z = 0
  Frames(1);
  EXPECT_FLOAT_EQ(strip.FadedFrom(), 0);
  // z = 0 lies at v = 1 / 2.1 = 0.476. The rows are 0.125 apart in v (0.2625 / 2.1), and the
  // nearest to 0.476 is the one at 0.5, which is z = -0.05.
  EXPECT_FLOAT_EQ(strip.FadedTo(), 0.5f) << "the row of vertices nearest z = 0";
  EXPECT_FLOAT_EQ(strip.FadedAlpha(), ThreadsOperation::HEALED_ALPHA);
  Drag(InputType::Down, 100);
  EXPECT_EQ(*completions, 1);
  EXPECT_FLOAT_EQ(strip.FadedTo(), 1);
}

}  // namespace
