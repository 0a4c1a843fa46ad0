/*
 * Plays sawing operations from a small inline scene and checks how drags turn into sawing time,
 * tool position, hint and completion. Each test initialises and starts an operation, then
 * alternates clock steps with simulated presses and drags, because an accepted drag is worth the
 * duration of the current frame. Positions are read in two ways: the target jumps at once, while
 * the tool itself needs frames to glide there. Completions are counted in the fixture, by a
 * handler attached after the start.
 */
#include "engine/anim/Animation.h"
#include "engine/authoring/AssetCache.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/core/Time.h"
#include "game/GameTypes.h"
#include "game/operations/saw/SawOperation.h"
#include "tests/common/InlineScene.h"
#include "tests/common/OperationScene.h"
#include "tests/common/TestRuntime.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using Engine::Vec3;

// The cast sets neither _duration nor _delayAfterComplete, so its tests rely on the operation's
// own three seconds and one second. Zero and Minus borrow the cast's end points and clip and
// accept Up alone, which makes Left a rejected direction for them.
constexpr const char* SCENE = R"({
  "objects": [
    {"id": "camera", "name": "Camera", "tag": "MainCamera",
     "transform": {"position": [0, 10, 0], "rotation": [90, 0, 0]},
     "components": [{"type": "Camera", "_orthographic": true, "_orthographicSize": 4.8}]},
    {"id": "spawn", "name": "Spawn", "transform": {"position": [0, 0.5, -3]}},
    {"id": "cast", "name": "Cast",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/saw-1.item.json", "items/saw.instrument.json"]},
       {"type": "SawOperation", "_startPoint": "#cast-start", "_endPoint": "#cast-end",
        "_anim": "#cast-anim:Animation", "_animationName": "IncisionA", "_inputTypes": ["Left", "Right"],
        "_hand": "#cast-hand", "_inactivityDuration": 1, "_handSpeed": 1}]},
    {"id": "cast-hand", "name": "Hand", "parent": "cast"},
    {"id": "cast-start", "name": "Start", "parent": "cast", "transform": {"position": [-1, 0, 0]}},
    {"id": "cast-end", "name": "End", "parent": "cast", "transform": {"position": [1, 0, 0]}},
    {"id": "cast-anim", "name": "Anim", "parent": "cast",
     "components": [{"type": "Animation", "_clips": ["anim/sandbox/incision-a.clip.json"], "PlayAutomatically": false}]},
    {"id": "cast-anim-cut", "name": "Cut", "parent": "cast-anim"},
    {"id": "zero", "name": "Zero",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/saw.instrument.json"]},
       {"type": "SawOperation", "_startPoint": "#cast-start", "_endPoint": "#cast-end", "_anim": "#cast-anim:Animation",
        "_animationName": "IncisionA", "_inputTypes": ["Up"], "_duration": 0, "_delayAfterComplete": 0.5}]},
    {"id": "minus", "name": "Minus",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/saw.instrument.json"]},
       {"type": "SawOperation", "_startPoint": "#cast-start", "_endPoint": "#cast-end", "_anim": "#cast-anim:Animation",
        "_animationName": "IncisionA", "_inputTypes": ["Up"], "_duration": -2, "_delayAfterComplete": 0.5}]}
  ]
})";

class SawTest : public GameTesting::OperationSceneTest {
 protected:
  SawTest() {
    LoadScene(SCENE, "saw-test");
    saw = Object("Cast").GetComponent<SawOperation>();
  }

  static Vec3 Target(Operation& op) { return op.TargetPositionController->Value(); }

  // Started as the operations manager starts it: the completion handler comes after the start.
  void Start(SawOperation& op) {
    // Init hands over the spawn transform, which is also where the saw returns on release, so it
    // has to precede StartOperation. A completion raised inside the start would not reach the
    // counter.
    op.Init(spawn, nullptr);
    op.StartOperation();
    op.onComplete.Add([this](Operation&) { ++completions; });
  }
  // One frame of `seconds` with one accepted drag in it.
  void SawFrame(float seconds, InputType type = InputType::Right) {
    // The step comes first because the drag adds the duration of the frame it falls in:
    // SawFrame(0.25f) adds 0.25 s.
    Step(seconds);
    Drag(type, 1);
  }

  SawOperation* saw = nullptr;
  // Shared by every operation a test starts, so a test that starts several resets it in between.
  int completions = 0;
};

void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_F(SawTest, OnlyAcceptedDirectionsAddSawingTime) {
  struct Case {
    InputType Direction;
    bool Accepted;  // the cast takes Left and Right
  };
  const Case cases[] = {
      {InputType::Right, true},     {InputType::Left, true},     {InputType::Up, false},
      {InputType::Down, false},     {InputType::UpRight, false}, {InputType::DownRight, false},
      {InputType::DownLeft, false}, {InputType::UpLeft, false},
  };
  Start(*saw);
  Down();
  // This is the sole clock step, so the frame duration stays 0.1 s for the whole table and the
  // total after Right and Left is 0.2 s.
  Step(0.1);
  float expected = 0;
  for (const Case& c : cases) {
    const Vec3 before = Target(*saw);
    Drag(c.Direction, 3);
    if (c.Accepted) expected += 0.1f;
    EXPECT_NEAR(saw->SawingTime(), expected, 1e-5f) << static_cast<int>(c.Direction);
    if (!c.Accepted) {
      EXPECT_EQ(Target(*saw), before) << "an ignored drag does not move the saw";
    }
  }
  ExpectNear(Target(*saw), saw->StrokePoint(0.2f), "two accepted drags: a fifth of the first stroke");
}

TEST_F(SawTest, TimeGrowsByTheFrameDurationPerDragEventNotByDistanceOrHolding) {
  Start(*saw);
  Down();
  Step(0.25);
  Drag(InputType::Right, 3);
  Drag(InputType::Right, 0.5f);  // a second event in the same frame counts again, whatever its length
  EXPECT_FLOAT_EQ(saw->SawingTime(), 0.5f);
  // Three seconds of holding would be enough to finish the operation if time alone counted.
  for (int i = 0; i < 30; ++i) Step(0.1);  // the finger held still sends no drags
  EXPECT_FLOAT_EQ(saw->SawingTime(), 0.5f);
  EXPECT_FLOAT_EQ(saw->Progress(), 0.5f / 3);
}

TEST_F(SawTest, TheSawSwingsOneStrokePerSecondAndGoesHomeWhenReleased) {
  Start(*saw);
  Engine::Transform& tool = saw->CurrentInstrument()->GetTransform();
  Down();
  ExpectNear(Target(*saw), {-1, 0, 0}, "pressed before sawing: the start point");
  struct Case {
    float Time;
    float X;
  };
  float time = 0;
  // 2.25 s is a quarter into the third stroke, which runs forward again: -1 + 2 * 0.25 = -0.5. The
  // total stays under 3 s, so nothing completes.
  for (const Case& c : {Case{0.5f, 0}, Case{1, 1}, Case{1.5f, 0}, Case{2, -1}, Case{2.25f, -0.5f}}) {
    while (saw->SawingTime() < c.Time - 1e-4f) SawFrame(0.25f);
    time = saw->SawingTime();
    EXPECT_NEAR(time, c.Time, 1e-4f);
    ExpectNear(Target(*saw), {c.X, 0, 0}, "ping-pong between the points");
  }
  Frames(30);
  ExpectNear(tool.Position(), {-0.5f, 0, 0}, "the saw glides to its stroke point");
  Up();
  ExpectNear(Target(*saw), spawn->Position(), "released, it heads home");
  Frames(60);
  ExpectNear(tool.Position(), spawn->Position(), "and gets there");
  Down();
  ExpectNear(Target(*saw), {-0.5f, 0, 0}, "touching again returns it to the stroke");
  EXPECT_EQ(completions, 0);
}

TEST_F(SawTest, ThreeSecondsOfSawingPlayTheClipSendTheSawHomeAndCompleteASecondLater) {
  Start(*saw);
  // A Ref turns false once its object is destroyed, which a plain pointer could not show at the
  // end of the test.
  Engine::Ref<Instrument> tool(saw->CurrentInstrument());
  Engine::Animation& anim = *Object("Cast/Anim").GetComponent<Engine::Animation>();
  Down();
  for (int i = 0; i < 11; ++i) SawFrame(0.25f);
  EXPECT_FALSE(saw->IsCompleting()) << "2.75 s";
  EXPECT_FALSE(anim.IsPlaying("IncisionA"));
  SawFrame(0.25f);
  EXPECT_TRUE(saw->IsCompleting()) << "3 s: three strokes";
  EXPECT_GE(saw->Progress(), 1);
  EXPECT_TRUE(anim.IsPlaying("IncisionA")) << "the completion clip plays";
  ExpectNear(Target(*saw), spawn->Position(), "the saw heads home");
  const float time = saw->SawingTime();
  Drag(InputType::Right, 3);
  EXPECT_EQ(saw->SawingTime(), time) << "drags are ignored once completing";
  EXPECT_EQ(completions, 0);
  // 0.9 s in total, just short of the one-second delay; the later 0.2 s step carries it to 1.1 s.
  Step(0.3);
  Step(0.3);
  Step(0.3);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(saw->IsLogicRunning()) << "logic goes on during the delay";
  Step(0.2);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tool) << "the saw is destroyed";
  EXPECT_FALSE(saw->IsLogicRunning());
}

TEST_F(SawTest, ADurationOfZeroOrLessShowsNoProgressThenCompletesOnTheFirstAcceptedDrag) {
  for (const char* name : {"Zero", "Minus"}) {
    SCOPED_TRACE(name);
    completions = 0;
    auto& op = *Object(name).GetComponent<SawOperation>();
    Start(op);
    Frames(10);
    EXPECT_EQ(op.Progress(), 0) << "a number, not 0/0";
    EXPECT_EQ(completions, 0) << "nothing completes by itself";
    Drag(InputType::Left, 3);
    EXPECT_EQ(op.Progress(), 0) << "an ignored drag does not count";
    Drag(InputType::Up, 3);
    EXPECT_TRUE(op.IsCompleting());
    EXPECT_EQ(op.Progress(), 1);
    Step(0.3);
    Step(0.3);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(SawTest, NothingCompletesInsideItsOwnStart) {
  Start(*saw);
  EXPECT_EQ(saw->Progress(), 0);
  EXPECT_TRUE(saw->IsLogicRunning());
  // 300 frames of a sixtieth are five seconds, longer than the three seconds of sawing the cast
  // needs.
  Frames(300);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(saw->IsCompleting());
}

TEST_F(SawTest, TheHintHandSawsBackAndForthWhileIdleAndStopsWithTheSawing) {
  Engine::SceneObject& hand = Object("Cast/Hand");
  EXPECT_FALSE(hand.ActiveSelf()) << "hidden from the load on";
  Start(*saw);
  for (int i = 0; i < 12; ++i) Step(0.1);
  ASSERT_TRUE(hand.ActiveSelf()) << "idle for more than 1 s";
  // One stroke a second: the hand reaches the far point and comes back.
  float minX = 10, maxX = -10;
  // 2.5 s cover a full trip out and back, which takes 2 s, wherever in it the loop begins.
  for (int i = 0; i < 25; ++i) {
    Step(0.1);
    minX = std::min(minX, hand.GetTransform().Position().x);
    maxX = std::max(maxX, hand.GetTransform().Position().x);
  }
  EXPECT_GT(maxX, 0.8f) << "out to the end point";
  EXPECT_LT(minX, -0.8f) << "and back to the start point";

  Down();
  EXPECT_FALSE(hand.ActiveSelf()) << "a press hides it";
  // 1.5 s of sawing exceed the 1 s idle limit, so the hand would show here if drags did not count
  // as activity.
  for (int i = 0; i < 15; ++i) SawFrame(0.1f);
  EXPECT_FALSE(hand.ActiveSelf()) << "sawing is activity, however long the finger is held";
  Up();
  for (int i = 0; i < 12; ++i) Step(0.1);
  ASSERT_TRUE(hand.ActiveSelf());
  Down();
  // These add up to 2 s to the earlier 1.5 s. The 3 s mark falls about 15 drags in, and the
  // remaining half second is shorter than the completion delay, so the operation is still
  // completing at the check.
  for (int i = 0; i < 20; ++i) SawFrame(0.1f);
  ASSERT_TRUE(saw->IsCompleting());
  Up();
  for (int i = 0; i < 15; ++i) Step(0.1);
  EXPECT_FALSE(hand.ActiveSelf()) << "no hint over a sawn cast";
}

}  // namespace
