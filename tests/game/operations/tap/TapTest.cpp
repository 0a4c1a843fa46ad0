/*
 * Checks operations that advance one step per tap: a plain one that plays a clip in slices and
 * staplers that set one staple a step. The fixture loads a scene with several variants, starts one
 * and raises pointer-up events over the table. A tap starts a step, the step counts 1.5 s later,
 * and then its slice of the clip plays; the frame counts in the tests sit just before and just
 * after these moments. StaplerLevelTest adds an operations manager and runs a cut first, because a
 * stapler can take over the clip of the cut before it.
 */
#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "game/GameTypes.h"
#include "game/level/LevelNotifier.h"
#include "game/operations/OperationsManager.h"
#include "game/operations/stroke/ScalpelOperation.h"
#include "game/operations/tap/IncisionStaplerOperation.h"
#include "game/operations/tap/TapOperation.h"
#include "tests/common/InlineScene.h"
#include "tests/common/OperationScene.h"
#include "tests/common/TestRuntime.h"
#include "tests/game/operations/OperationTestSupport.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::Vec3;

// An orthographic camera over a small table at the origin (100 pixels per world unit), a scalpel
// cut along x, the staplers that close it, and a plain tap operation.
constexpr const char* SCENE = R"({
  "objects": [
    {"id": "camera", "name": "Camera", "tag": "MainCamera",
     "transform": {"position": [0, 10, 0], "rotation": [90, 0, 0]},
     "components": [{"type": "Camera", "_orthographic": true, "_orthographicSize": 4.8}]},
    {"id": "spawn", "name": "Spawn", "transform": {"position": [0, 0.5, -1.5]}},
    {"id": "table", "name": "Table", "transform": {"position": [0, -0.1, 0]},
     "components": [{"type": "BoxCollider", "_size": [4, 0.2, 4]}]},
    {"id": "cut", "name": "Cut",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/scalpel.instrument.json"]},
       {"type": "ScalpelOperation", "Anim": "#cut-anim:Animation", "AnimationName": "IncisionA",
        "_startPoint": "#cut-start", "_endPoint": "#cut-end", "_inputTypes": ["Right"],
        "_line": "#cut-line:LineRenderer", "_hand": "#cut-hand"}]},
    {"id": "cut-start", "name": "Start", "parent": "cut", "transform": {"position": [-1, 0, 0]}},
    {"id": "cut-end", "name": "End", "parent": "cut", "transform": {"position": [1, 0, 0]}},
    {"id": "cut-line", "name": "Line", "parent": "cut", "active": false, "components": [{"type": "LineRenderer"}]},
    {"id": "cut-anim", "name": "Anim", "parent": "cut",
     "components": [{"type": "Animation", "_clips": ["anim/sandbox/incision-a.clip.json"], "PlayAutomatically": false}]},
    {"id": "cut-anim-cut", "name": "Cut", "parent": "cut-anim"},
    {"id": "cut-hand", "name": "Hand"},
    {"id": "slit", "name": "Slit",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/scalpel.instrument.json"]},
       {"type": "ShaderScalpelOperation", "_startPoint": "#cut-start", "_endPoint": "#cut-end",
        "_inputTypes": ["Right"], "_mesh": "#slit-mesh:MeshRenderer", "_line": "#slit-line:LineRenderer"}]},
    {"id": "slit-mesh", "name": "Mesh", "parent": "slit",
     "components": [{"type": "MeshRenderer", "_mesh": "meshes/sandbox/incision-strip.mesh.json",
                     "_sharedMaterial": "art/materials/incision.material.json"}]},
    {"id": "slit-line", "name": "Line", "parent": "slit", "active": false, "components": [{"type": "LineRenderer"}]},
    {"id": "staples", "name": "Staples",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/staple-1.item.json", "items/stapler.instrument.json"]},
       {"type": "IncisionStaplerOperation", "_layerMask": ["Default"], "_hand": "#hand",
        "_clamps": ["#s0", "#s1", "#s2", "#s3"]}]},
    {"id": "s0", "name": "S0", "parent": "staples", "active": false, "transform": {"position": [0.75, 0, 0]}},
    {"id": "s1", "name": "S1", "parent": "staples", "active": false, "transform": {"position": [0.25, 0, 0]}},
    {"id": "s2", "name": "S2", "parent": "staples", "active": false, "transform": {"position": [-0.25, 0, 0]}},
    {"id": "s3", "name": "S3", "parent": "staples", "active": false, "transform": {"position": [-0.75, 0, 0]}},
    {"id": "hand", "name": "StapleHand"},
    {"id": "slow", "name": "Slow",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/stapler.instrument.json"]},
       {"type": "IncisionStaplerOperation", "_layerMask": ["Default"], "_moveDown": 2,
        "_clamps": ["#s0", "#s1"]}]},
    {"id": "quick", "name": "Quick",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/stapler.instrument.json"]},
       {"type": "IncisionStaplerOperation", "_layerMask": ["Default"], "_hand": "#hand", "_inactivityDuration": 1.7,
        "_anim": "#cut-anim:Animation", "_animationName": "IncisionA", "_clamps": ["#s0", "#s1"]}]},
    {"id": "lean", "name": "Lean",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/stapler.instrument.json"]},
       {"type": "IncisionStaplerOperation", "_layerMask": ["Default"], "_clamps": []}]},
    {"id": "blunt", "name": "Blunt",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/scalpel.instrument.json"]},
       {"type": "IncisionStaplerOperation", "_layerMask": ["Default"], "_clamps": ["#s0"]}]},
    {"id": "taps", "name": "Taps",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/scalpel.instrument.json"]},
       {"type": "SimpleTapOperation", "_anim": "#taps-anim:Animation", "_animationName": "Close",
        "_layerMask": ["Default"], "_hand": "#taps-hand"}]},
    {"id": "taps-anim", "name": "Anim", "parent": "taps",
     "components": [{"type": "Animation", "PlayAutomatically": false}]},
    {"id": "taps-hand", "name": "TapsHand", "transform": {"position": [0.5, 0, 0.5]}},
    {"id": "none", "name": "None",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/scalpel.instrument.json"]},
       {"type": "SimpleTapOperation", "_tapsCount": 0, "_layerMask": ["Default"]}]}
  ]
})";

// Logic frames per second that the tests count with; the waits are built from it through
// FramesFor.
constexpr int FPS = 60;

// Rounds instead of cutting off, so a float product that falls just short of a whole number does
// not lose a frame: 0.3 s gives 18 frames and 0.35 s gives 21.
int FramesFor(float seconds) {
  return static_cast<int>(std::lround(seconds * FPS));
}

// Holds the two operations most tests use; the variants with unusual settings are fetched by name
// through Op.
class TapTest : public GameTesting::OperationSceneTest {
 protected:
  TapTest() {
    runtime->DataDir = dir.Path();  // the sound switch is read from the save record
    LoadScene(SCENE, "tap-test");
    staples = Object("Staples").GetComponent<IncisionStaplerOperation>();
    taps = Object("Taps").GetComponent<SimpleTapOperation>();
    // A 2-second clip for the plain tap operation.
    auto clip = std::make_shared<Engine::AnimationClip>();
    // The scene's Animation has no clip of its own. Over the operation's 4 steps these 2 s give
    // slices of 0.5 s.
    clip->Length = 2;
    Object("Taps/Anim").GetComponent<Engine::Animation>()->AddClip(clip, "Close");
  }

  Engine::Testing::TempDir dir;

  // T may be a base class: the test of operations without steps fetches a stapler and a plain tap
  // operation alike as TapOperation.
  template <class T>
  T& Op(const std::string& name) {
    T* op = Object(name).GetComponent<T>();
    EXPECT_NE(op, nullptr) << name;
    return *op;
  }

  // Runs an operation on its own when no manager is given. The level tests do not come through
  // here; they let the manager start the operation.
  void Start(Operation& op, OperationsManager* manager = nullptr) {
    op.Init(spawn, manager);
    op.StartOperation();
  }

  // Lifts a finger at the screen point of `world` (the mouse standing in for it).
  void TapAt(const Vec3& world) {
    const Vec3 pixel = Engine::Camera::Main()->WorldToScreenPoint(world);
    // The pointer position is applied when a frame runs, so one frame must pass before the event
    // is raised. Each tap therefore costs a frame, but the step begins inside the call, and tests
    // can look at it at once.
    runtime->Service<Engine::PointerInput>().PointerMove(0, {pixel.x, pixel.y});
    Frames(1);
    UIInput::onPointerUp.Raise();
  }
  // The origin is on the table, whose collider the operations' layer mask accepts, so this tap is
  // a hit.
  void Tap() { TapAt({0, 0, 0}); }

  // The staples belong to "Staples", but "Slow", "Quick" and "Blunt" refer to the same objects, so
  // this serves them too.
  bool StapleShown(int index) { return Object("Staples/S" + std::to_string(index)).ActiveSelf(); }

  IncisionStaplerOperation* staples = nullptr;
  SimpleTapOperation* taps = nullptr;
};

void ExpectNear(const Vec3& actual, const Vec3& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// A step takes 2 s here, 1.5 s of delay and 0.5 s of clip, and its count changes between the two.
TEST_F(TapTest, EachTapCountsOneStepAfterItsDelayAndTheLastCompletes) {
  Start(*taps);
  int completions = 0;
  taps->onComplete.Add([&](Operation&) { ++completions; });
  EXPECT_FLOAT_EQ(taps->StepDuration(), 0.5f) << "a 2 s clip over 4 steps";
  for (int step = 0; step < 4; ++step) {
    EXPECT_FLOAT_EQ(taps->Progress(), step * 0.25f);
    Tap();
    EXPECT_TRUE(taps->IsStepRunning());
    // The delay is 90 frames. After 88 the step must not be counted yet, and after 90 it must be.
    Frames(FramesFor(1.5f) - 2);
    EXPECT_FLOAT_EQ(taps->Progress(), step * 0.25f) << "step " << step << ": not yet counted";
    Frames(2);
    EXPECT_FLOAT_EQ(taps->Progress(), (step + 1) * 0.25f) << "step " << step << ": counted 1.5 s after its tap";
    // 31 frames cover the 0.5 s slice with one to spare, so the next tap meets an idle operation
    // and starts a step instead of being kept.
    Frames(FramesFor(0.5f) + 1);
    EXPECT_FALSE(taps->IsStepRunning()) << "the clip slice has played";
  }
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(taps->IsLogicRunning());
}

TEST_F(TapTest, TheClipAdvancesOneSliceAStepAndStandsStillBetween) {
  Start(*taps);
  Engine::AnimationState* clip = Object("Taps/Anim").GetComponent<Engine::Animation>()->State("Close");
  ASSERT_NE(clip, nullptr);
  Frames(30);
  EXPECT_FLOAT_EQ(clip->Time(), 0) << "held at the start before any step";
  Tap();
  // 90 frames of delay, 30 of clip and 3 to spare. The clip must stop after its slice by itself,
  // so the spare frames do not add to its time.
  Frames(FramesFor(1.5f) + FramesFor(0.5f) + 3);
  const float afterOne = clip->Time();
  // The clip moves in whole frames, so it may stop up to a frame and a half, 0.025 s, away from
  // 0.5.
  EXPECT_NEAR(afterOne, 0.5f, 1.5f / FPS) << "one step's share of the clip";
  Frames(60);
  EXPECT_FLOAT_EQ(clip->Time(), afterOne) << "the clip stands still between steps";
}

TEST_F(TapTest, TapsDuringAStepAreKeptForTheNextStepsAndMissesAddNone) {
  Start(*taps);
  Engine::SceneObject& hand = Object("TapsHand");
  // A miss: the pointer over empty floor beyond the table.
  Frames(FramesFor(3.5f));
  EXPECT_TRUE(hand.ActiveSelf()) << "idle long enough for the hint";
  // The table is 4 units wide and ends at x = 2, so x = 2.5 hits nothing. The miss still has to
  // count as activity of the player.
  TapAt({2.5f, 0, 0});
  EXPECT_FALSE(taps->IsStepRunning()) << "a miss starts no step";
  EXPECT_FALSE(hand.ActiveSelf()) << "but hides the hint";
  // No frame runs between the event and this check, so the two times can be compared directly.
  EXPECT_FLOAT_EQ(taps->Hint()->LastActivityTime(), Engine::Time::TimeSinceStart()) << "and stamps the idle clock";

  Tap();
  Frames(10);
  // Two taps in the middle of a step; neither may restart it or be lost.
  Tap();
  Tap();
  EXPECT_EQ(taps->PendingTaps(), 2) << "kept, not lost";
  // 122 frames finish the running step and take the first kept tap, leaving one of the two.
  Frames(FramesFor(1.5f) + FramesFor(0.5f) + 2);
  EXPECT_FLOAT_EQ(taps->Progress(), 0.25f) << "one step at a time";
  EXPECT_TRUE(taps->IsStepRunning()) << "the next kept tap started the next step";
  EXPECT_EQ(taps->PendingTaps(), 1);
  // More taps than steps remain: the extra ones are dropped, never counted past the end.
  for (int i = 0; i < 5; ++i) Tap();
  // One step is counted and one is running, so 2 of the 4 remain. The queue stops there: one kept
  // tap and five new ones still make 2.
  EXPECT_EQ(taps->PendingTaps(), 2) << "two steps left after the running one";
  // Three steps of 122 frames each: the running one and the two kept. No further tap is raised, so
  // the queue alone must carry the operation to its end.
  Frames(3 * (FramesFor(1.5f) + FramesFor(0.5f) + 2));
  EXPECT_FLOAT_EQ(taps->Progress(), 1.0f);
  EXPECT_EQ(taps->PendingTaps(), 0);
  EXPECT_FALSE(taps->IsStepRunning());
}

TEST_F(TapTest, TheHintShowsWhenIdleAndHidesOnEveryPointerUp) {
  Frames(FramesFor(4));
  Start(*taps);
  Engine::SceneObject& hand = Object("TapsHand");
  EXPECT_TRUE(hand.ActiveSelf()) << "idle since the game began: shown from the first logic pass";
  Tap();
  EXPECT_FALSE(hand.ActiveSelf());
  // 2.9 s and then 0.2 s more put the two checks on either side of the 3 s limit, counted from the
  // tap.
  Frames(FramesFor(2.9f));
  EXPECT_FALSE(hand.ActiveSelf()) << "not yet idle for 3 s";
  Frames(FramesFor(0.2f));
  EXPECT_TRUE(hand.ActiveSelf());
}

// The glide down, the stay and the way back take 0.3 s each, 18 frames, and the checks are placed
// around those borders.
TEST_F(TapTest, StaplerDipsToEachStapleAndRevealsItThenRisesHome) {
  Start(*staples);
  // The instrument is destroyed on completion, so a Ref is kept to see it go.
  Engine::Ref<Instrument> tool(staples->CurrentInstrument());
  ASSERT_TRUE(staples->CurrentStapler() != nullptr);

  for (int step = 0; step < 4; ++step) {
    const Vec3 staple = Object("Staples/S" + std::to_string(step)).GetTransform().Position();
    Tap();
    // 16 frames are short of the 18 of the glide; with the next 3 it is 19, and the staple must be
    // out.
    Frames(FramesFor(0.3f) - 2);
    EXPECT_FALSE(StapleShown(step)) << "step " << step << ": still moving down";
    Frames(3);
    EXPECT_TRUE(StapleShown(step)) << "step " << step << ": revealed when the stapler arrives";
    // The last staple has no successor to look up.
    if (step + 1 < 4) {
      EXPECT_FALSE(StapleShown(step + 1));
    }
    ExpectNear(tool->GetTransform().Position(), staple, "at the staple position");
    // 34 frames after the tap the stay, which ends at 36, is still on.
    Frames(FramesFor(0.3f) - 3);
    ExpectNear(tool->GetTransform().Position(), staple, "waits there");
    // 56 frames after the tap, past the 54 of the whole trip. The step counts at 90, so even in
    // the last round the tool still exists for this check.
    Frames(FramesFor(0.3f) + 4);
    ExpectNear(tool->GetTransform().Position(), spawn->Position(), "back at the spawn point");
    Frames(FramesFor(1.5f));
    EXPECT_FLOAT_EQ(staples->Progress(), (step + 1) * 0.25f);
  }
  EXPECT_FALSE(tool) << "completed: the stapler is gone";
  EXPECT_FALSE(staples->IsLogicRunning());
}

// The glide of 2 s outlasts the 1.5 s delay, so the counter has moved on when the stapler arrives.
// The step has to remember its staple from the tap; reading the counter on arrival would show
// staple 1 instead of 0.
TEST_F(TapTest, AMoveDownLongerThanTheDelayStillStaplesItsOwnPosition) {
  auto& slow = Op<IncisionStaplerOperation>("Slow");
  Start(slow);
  Tap();
  Frames(FramesFor(1.5f) + 2);
  EXPECT_EQ(slow.TapCounter(), 1) << "counted before the stapler arrives";
  // 122 frames after the tap, just past the 2 s glide.
  Frames(FramesFor(0.5f));
  EXPECT_TRUE(StapleShown(0)) << "the step's own staple";
  EXPECT_FALSE(StapleShown(1)) << "not the one of the counter at arrival";
}

TEST_F(TapTest, CompletionPutsInAStapleWhoseMoveIsStillUnderWay) {
  auto& slow = Op<IncisionStaplerOperation>("Slow");
  Start(slow);
  Tap();
  Frames(FramesFor(1.5f) + 2);
  // The second tap comes about 1.5 s into the first 2 s glide. Replacing that glide must not
  // swallow its staple, which therefore shows at once, with no frame in between.
  Tap();
  EXPECT_TRUE(StapleShown(0)) << "the first step's glide was cut short by the second";
  // The second glide is again about half a second short when its step counts and completes the
  // operation.
  Frames(FramesFor(1.5f) + 2);
  EXPECT_FLOAT_EQ(slow.Progress(), 1);
  EXPECT_TRUE(StapleShown(1)) << "the last staple goes in although its glide had not ended";
}

TEST_F(TapTest, TheHintPointsAtTheNextStapleAndNotPastTheLast) {
  // A 1 s clip over two staples: 0.5 s slices after the 1.5 s delay; the hint falls due after
  // 1.7 s idle, inside the slice.
  auto& quick = Op<IncisionStaplerOperation>("Quick");
  Engine::SceneObject& hand = Object("StapleHand");
  // Idle for 2 s, more than this operation's 1.7 s, so the hint is due at the start.
  Frames(FramesFor(2));
  Start(quick);
  EXPECT_TRUE(hand.ActiveSelf());
  ExpectNear(hand.GetTransform().Position(), {0.75f, 0, 0}, "at the first staple");
  Tap();
  EXPECT_FALSE(hand.ActiveSelf());
  // 2.03 s after the tap the step is over and the hint is due again, now for staple 1.
  Frames(FramesFor(1.5f) + FramesFor(0.5f) + 2);
  ASSERT_EQ(quick.TapCounter(), 1);
  EXPECT_TRUE(hand.ActiveSelf());
  ExpectNear(hand.GetTransform().Position(), {0.25f, 0, 0}, "at the next staple");
  Tap();
  // 111 frames are 1.85 s: the hint's 1.7 s are over, while the step runs until 2 s. In this gap
  // the counter is 2 and no third staple exists, so the hint must not look one up.
  Frames(FramesFor(1.5f) + FramesFor(0.35f));
  ASSERT_EQ(quick.TapCounter(), 2);
  ASSERT_TRUE(quick.IsStepRunning()) << "the last slice is playing";
  EXPECT_FALSE(hand.ActiveSelf()) << "no staple position is left to point at";
  EXPECT_FALSE(quick.TapPoint().has_value());
  Frames(FramesFor(0.5f));
  EXPECT_FALSE(quick.IsLogicRunning());
}

// One case has an empty staple list, the other a tap count of 0. Progress must have a value even
// with no steps to divide by: 0 until the tap has run its delay, then 1.
TEST_F(TapTest, StaplerWithoutStepsCompletesAfterTheFirstTapsDelay) {
  for (const char* name : {"Lean", "None"}) {
    SCOPED_TRACE(name);
    auto& op = Op<TapOperation>(name);
    Start(op);
    int completions = 0;
    op.onComplete.Add([&](Operation&) { ++completions; });
    EXPECT_FLOAT_EQ(op.Progress(), 0);
    // Five idle seconds show that having nothing to do does not finish the operation by itself.
    Frames(FramesFor(5));
    EXPECT_EQ(completions, 0) << "not before a tap";
    Tap();
    Frames(FramesFor(1.5f) + 2);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(op.Progress(), 1);
  }
}

TEST_F(TapTest, AnInstrumentThatIsNoStaplerStillStaples) {
  // Comes before the start, because the start is what logs the error.
  ExpectErrors();
  auto& blunt = Op<IncisionStaplerOperation>("Blunt");
  Start(blunt);
  // The instrument exists but is no stapler, so nothing can glide; the operation has to show the
  // staple without it.
  EXPECT_EQ(blunt.CurrentStapler(), nullptr);
  EXPECT_NE(blunt.CurrentInstrument(), nullptr);
  Tap();
  Frames(FramesFor(2));
  EXPECT_TRUE(StapleShown(0));
  EXPECT_FLOAT_EQ(blunt.Progress(), 1);
  int notStapler = 0;
  // Counts the lines instead of looking for one, so a message repeated at each tap or frame would
  // fail.
  for (const auto& line : log.Lines())
    if (line.find("not a Stapler") != std::string::npos) ++notStapler;
  EXPECT_EQ(notStapler, 1) << "reported once, at start";
}

TEST_F(TapTest, TheStaplersGlidesDieWithTheInstrument) {
  Start(*staples);
  Engine::Transform& tool = staples->CurrentInstrument()->GetTransform();
  Tap();
  // 5 of the glide's 18 frames, so the tool is destroyed on its way down.
  Frames(5);
  Engine::SceneObject::Destroy(&tool.Owner());
  Frames(FramesFor(2));
  EXPECT_FALSE(StapleShown(0)) << "the glide died with the instrument";
  // The count belongs to the operation and not to the tool, so losing the tool costs the staple
  // but not the step: 1 of 4 is 0.25.
  EXPECT_FLOAT_EQ(staples->Progress(), 0.25f) << "the step still counts";
}

TEST_F(TapTest, TheStaplersGlidesDieWithTheOperation) {
  // A scene reload mid-glide: the operation goes first; its pending arrival must not run.
  auto& slow = Op<IncisionStaplerOperation>("Slow");
  Start(slow);
  // The tool outlives the operation here, and the Ref proves at the end that its position is read
  // from a living object.
  Engine::Ref<Instrument> tool(slow.CurrentInstrument());
  Tap();
  Frames(5);
  ASSERT_TRUE(tool);
  // Taken 5 frames into a 2 s glide. The later wait of 3 s would see both the arrival and the way
  // back if a glide were still running, so the position must match exactly.
  const Vec3 stopped = tool->GetTransform().Position();
  Engine::SceneObject::Destroy(&Object("Slow"));
  Frames(FramesFor(3));
  EXPECT_FALSE(StapleShown(0));
  ASSERT_TRUE(tool);
  EXPECT_EQ(tool->GetTransform().Position(), stopped) << "its glides were killed";
}

// A level: the cut, then the stapler that closes it, through the operations manager.
class StaplerLevelTest : public TapTest {
 protected:
  // The manager is made here and not in the shared scene, so the other tap tests run without one.
  StaplerLevelTest() {
    auto& level = ActiveScene().CreateObject("Level");
    manager = &level.AddComponent<OperationsManager>();
    manager->Construct(std::make_shared<LevelNotifier>());
    manager->SetSpawnPoint(spawn);
  }
  // Ends with the stapler started, unless the check on the stage index fails and leaves early.
  void CutThenStaple(SwipeOperation& cut) {
    BatchedStage first, second;
    first.Stage.emplace_back(&cut);
    second.Stage.emplace_back(staples);
    manager->SetStages({first, second});
    manager->InitLevel();
    manager->DoOperation(&cut);
    // A drag this long to the right, the direction the cuts accept, finishes the cut in one event.
    // The next frame moves the manager on to the second stage, which must come first, since the
    // stapler belongs to it.
    UIInput::onDrag.Raise(InputType::Right, 1000);
    Frames(1);
    ASSERT_EQ(manager->StageIndex(), 1);
    manager->DoOperation(staples);
  }
  OperationsManager* manager = nullptr;
};

TEST_F(StaplerLevelTest, TheStaplerClosesTheScalpelsIncisionForwardsFromItsStart) {
  auto& cut = Op<ScalpelOperation>("Cut");
  CutThenStaple(cut);
  // "Staples" names no animation in the scene, so whatever it holds now came from the cut.
  EXPECT_EQ(staples->Anim(), cut.Anim.Get()) << "borrowed from the completed scalpel";
  EXPECT_EQ(staples->AnimationName(), "IncisionA");
  Engine::AnimationState* clip = cut.Anim->State("IncisionA");
  ASSERT_NE(clip, nullptr);
  // The cut has left the clip played. One frame lets the stapler's hold take effect before the
  // time is read.
  Frames(1);
  EXPECT_FLOAT_EQ(clip->Time(), 0) << "from its beginning";
  EXPECT_FLOAT_EQ(staples->StepDuration(), 0.25f) << "a 1 s clip over 4 staples";
  Tap();
  // 90 frames of delay, 15 for the 0.25 s slice and 3 to spare. A clip played backwards from its
  // end would stand near 0.75.
  Frames(FramesFor(1.5f) + FramesFor(0.25f) + 3);
  EXPECT_NEAR(clip->Time(), 0.25f, 1.5f / FPS) << "forwards by one slice";
}

TEST_F(StaplerLevelTest, AfterACutWithoutAClipTheStaplesStillComplete) {
  auto& slit = Op<ShaderScalpelOperation>("Slit");
  CutThenStaple(slit);
  EXPECT_EQ(staples->Anim(), nullptr) << "nothing to borrow";
  // No clip means no slice, so a step is over as soon as its delay has run; 92 frames are enough
  // between two taps.
  EXPECT_FLOAT_EQ(staples->StepDuration(), 0);
  for (int step = 0; step < 4; ++step) {
    Tap();
    Frames(FramesFor(1.5f) + 2);
  }
  EXPECT_FLOAT_EQ(staples->Progress(), 1);
  EXPECT_FALSE(staples->IsLogicRunning());
  // The cut and the staples both went through the manager.
  EXPECT_EQ(manager->PreviousOperations().size(), 2u);
}

}  // namespace
