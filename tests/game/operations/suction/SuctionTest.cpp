/*
 * Drives a suction operation in a small inline scene by pressing, moving and lifting a simulated
 * finger and letting frames pass. The fixture loads the scene, and Start readies an operation and
 * gives its tube a sound player; Hold and Lift then steer the tube. The finger's state reaches the
 * operation when a frame runs, so the tests step frames between an input and its check. The checks
 * cover suction time, completion, blood particles, the sinking plane, the idle hint and the hiss.
 * The last test works the tube's own search and pull directly.
 */
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/input/PointerInput.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "game/GameTypes.h"
#include "game/operations/suction/HeightFade.h"
#include "game/operations/suction/SuctionOperation.h"
#include "tests/common/InlineScene.h"
#include "tests/common/OperationScene.h"
#include "tests/common/TestRuntime.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Engine::Vec3;

// A camera over a table at 100 pixels per world unit; the area to clean (layer 12) is a 1 × 1
// square at the origin, right under the spawn point; the blood plane sinks from 0 to -1.
constexpr const char* SCENE = R"({
  "objects": [
    {"id": "sound", "name": "Sound", "components": [{"type": "AudioSource"}, {"type": "AudioManager", "_source": "#sound:AudioSource"}]},
    {"id": "camera", "name": "Camera", "tag": "MainCamera",
     "transform": {"position": [0, 10, 0], "rotation": [90, 0, 0]},
     "components": [{"type": "Camera", "_orthographic": true, "_orthographicSize": 4.8}]},
    {"id": "spawn", "name": "Spawn", "transform": {"position": [0, 0.5, 0]}},
    {"id": "table", "name": "Table", "transform": {"position": [0, -0.1, 0]},
     "components": [{"type": "BoxCollider", "_size": [8, 0.2, 8]}]},
    {"id": "area", "name": "Area", "layer": 12, "transform": {"position": [0, 0.02, 0]},
     "components": [{"type": "BoxCollider", "_size": [1, 0.04, 1]}]},
    {"id": "wound", "name": "Wound",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/suction-1.item.json", "items/suction.instrument.json"]},
       {"type": "SuctionOperation", "_targetsParent": "#targets", "_force": "#force", "_field": "#force:ParticleForceField",
        "_blood": "#blood:ParticleEffect", "_mask": 4096, "_tween": "#plane:MoveTween", "_hand": "#hand"}]},
    {"id": "targets", "name": "Targets", "parent": "wound"},
    {"id": "force", "name": "Force", "parent": "wound", "components": [{"type": "ParticleForceField"}]},
    {"id": "blood", "name": "Blood", "parent": "wound",
     "components": [{"type": "ParticleEffect", "PlayOnAwake": false, "Looping": true, "EmissionRate": 60}]},
    {"id": "plane", "name": "Plane", "parent": "wound",
     "components": [{"type": "MoveTween", "_useLocalSpace": false, "_startPosition": [0, 0, 0],
                     "_endPosition": [0, -1, 0], "_duration": 5},
                    {"type": "HeightFade", "_shownHeight": 0, "_hiddenHeight": -1}]},
    {"id": "plane-art", "name": "Art", "parent": "plane", "components": [{"type": "SpriteRenderer"}]},
    {"id": "hand", "name": "Hand", "parent": "wound"},
    {"id": "brief", "name": "Brief",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/suction.instrument.json"]},
       {"type": "SuctionOperation", "_suctionDuration": 0.001, "_force": "#force", "_mask": 4096}]},
    {"id": "instant", "name": "Instant",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/suction.instrument.json"]},
       {"type": "SuctionOperation", "_suctionDuration": 0, "_mask": 4096}]}
  ]
})";

// Length of one logic frame in seconds, so 30 * FRAME is half a second of suction.
constexpr float FRAME = 1.0f / 60;

// Keeps one finger's state between calls, so a test can say where the finger is without tracking
// whether it was already down.
class SuctionTest : public GameTesting::OperationSceneTest {
 protected:
  // The data directory is set before the scene loads, so nothing in the scene can read its
  // settings from elsewhere first.
  SuctionTest() {
    runtime->DataDir = dir.Path();  // the sound switch is read from the save record
    LoadScene(SCENE, "suction-test");
    wound = Object("Wound").GetComponent<SuctionOperation>();
  }

  // A member of the fixture, so it is built before the constructor body asks for its path and
  // lives as long as the test.
  Engine::Testing::TempDir dir;

  // The instrument is looked up after StartOperation, which is what brings it in. The manager is
  // null, so the operation runs outside a level, and an operation without an instrument skips the
  // sound player.
  void Start(Operation& op) {
    op.Init(spawn, nullptr);
    op.StartOperation();
    // The game scene's container hands its sound player to the instrument; this scene has none.
    if (Instrument* tube = op.CurrentInstrument()) tube->SetSoundPlayer(Object("Sound").GetComponent<AudioManager>());
  }
  // Puts the finger (down, or moved when already down) on the screen point of `world`.
  void Hold(const Vec3& world) {
    // At 100 pixels per unit the point (3, 0, 0) lands 300 pixels beside the origin, well off the
    // 1 × 1 area.
    const Vec3 pixel = Engine::Camera::Main()->WorldToScreenPoint(world);
    auto& input = runtime->Service<Engine::PointerInput>();
    // A second call without a Lift between moves the same finger, so the operation sees one long
    // press and not a new touch.
    if (_held) {
      input.PointerMove(0, {pixel.x, pixel.y});
    } else {
      input.PointerDown(0, {pixel.x, pixel.y});
    }
    _held = true;
    // Remembered so that Lift raises the finger where it last was and adds no jump of its own.
    _at = {pixel.x, pixel.y};
  }
  // Harmless when no finger is down, which the first phase of the suction-time test relies on.
  void Lift() {
    if (_held) runtime->Service<Engine::PointerInput>().PointerUp(0, _at);
    _held = false;
  }
  Engine::ParticleEffect& Blood() { return *Object("Wound/Blood").GetComponent<Engine::ParticleEffect>(); }
  // Counts since the recording began, so a test compares running totals: a loop that has stopped
  // keeps its count. Plays without a clip are skipped before their path is read.
  int Hisses() {
    int count = 0;
    for (const auto& play : runtime->Service<Engine::Audio>().RecordedPlays())
      if (play.Clip && play.Clip->AssetPath() == "sounds/suction-loop.wav") ++count;
    return count;
  }

  SuctionOperation* wound = nullptr;

 private:
  bool _held = false;
  Engine::Vec2 _at{0};
};

// Two conditions must hold together for time to grow, so the phases take them apart: the tip over
// the area without a finger, a finger without the area, then both. The last two phases repeat the
// lift and the touch to show that the time resumes.
TEST_F(SuctionTest, SuctionTimeGrowsOnlyWhileHeldWithTheTipOverTheArea) {
  Start(*wound);
  struct Phase {
    const char* What;
    std::optional<Vec3> Finger;  // none: lifted
    float Gain;                  // seconds of suction over the measured frames
  };
  // The order matters, since the finger and the tube carry over from phase to phase. The third row
  // moves a finger that is still down from the second, while the fifth presses anew.
  const Phase phases[] = {
      {"lifted over the area", std::nullopt, 0},
      {"held away from the area", Vec3(3, 0, 0), 0},
      {"held over the area", Vec3(0, 0, 0), 30 * FRAME},
      {"lifted again over the area", std::nullopt, 0},
      {"touched again over the area", Vec3(0.2f, 0, 0.1f), 30 * FRAME},
  };
  for (const Phase& phase : phases) {
    SCOPED_TRACE(phase.What);
    if (phase.Finger) {
      Hold(*phase.Finger);
    } else {
      Lift();
    }
    // The first 30 frames contain the glide, whose share of suction is not fixed, so there the
    // time may only not shrink. The exact gain is measured over the next 30 frames, when the tube
    // has settled.
    const float beforeSettling = wound->SuctionTime();
    Frames(30);  // the tube glides to the finger
    const float before = wound->SuctionTime();
    EXPECT_GE(before, beforeSettling) << "suction time never goes back";
    Frames(30);
    EXPECT_NEAR(wound->SuctionTime() - before, phase.Gain, 1e-4f);
    // Flow follows the finger alone, unlike suction time: held at (3, 0, 0) the blood flows while
    // the gain stays 0.
    EXPECT_EQ(wound->IsFlowActive(), phase.Finger.has_value()) << "blood flows whenever the finger is down";
    EXPECT_EQ(Blood().IsEmitting(), phase.Finger.has_value());
  }
  // The two phases over the area last 60 frames each, 2 s together, which would just fill the
  // suction duration. The frames spent on applying the touch and gliding keep the progress below
  // 1.
  EXPECT_LT(wound->Progress(), 1);
  EXPECT_TRUE(wound->IsLogicRunning());
}

TEST_F(SuctionTest, CompletesAfterTheSuctionDurationAndClearsTheBlood) {
  // Taken before the start, because the start moves the force field from the wound to the tube's
  // tip and the path "Wound/Force" no longer leads to it. The Ref turns false when its object is
  // destroyed, which the end of the test checks.
  Engine::Ref<Engine::Transform> force(&Object("Wound/Force").GetTransform());
  // The finger is pressed and applied before the start, and the spawn point lies over the area, so
  // suction can count from the first logic frame.
  Hold({0, 0, 0});
  Frames(1);
  Start(*wound);
  Engine::Ref<Instrument> tube(wound->CurrentInstrument());
  ASSERT_TRUE(wound->Tube() != nullptr);
  EXPECT_EQ(force->Parent(), wound->Tube()->ObjectPoint()) << "the force field rides on the tip";
  EXPECT_FLOAT_EQ(wound->Tube()->PullDuration(), 2);
  int completions = 0;
  wound->onComplete.Add([&](Operation&) { ++completions; });
  // 116 frames are 1.93 s, just short of the 2 s; the six that follow make 122 frames or 2.03 s,
  // so the completion must fall between the two checks.
  Frames(116);
  EXPECT_EQ(completions, 0);
  EXPECT_GT(Blood().ParticleCount(), 0);
  Frames(6);
  EXPECT_EQ(completions, 1) << "2 s of suction";
  EXPECT_GE(wound->Progress(), 1);
  // One frame adds FRAME / 2, about 0.0083, to the progress of a 2 s suction, so a larger excess
  // would mean that time ran on after the end.
  EXPECT_LE(wound->Progress(), 1 + FRAME / 2 + 1e-4f) << "by at most one frame";
  EXPECT_EQ(Blood().ParticleCount(), 0) << "cleared at once";
  EXPECT_FALSE(Blood().IsEmitting());
  EXPECT_FALSE(tube) << "the tube is gone";
  EXPECT_FALSE(force) << "and the force field with it";
  EXPECT_FALSE(wound->IsLogicRunning());
}

// Both durations are due at the first count: one frame of 0.0167 s exceeds the 0.001 s of "Brief",
// and "Instant" has none to wait for. Completing inside StartOperation would destroy the tube
// while Start still uses it.
TEST_F(SuctionTest, NeverCompletesInsideItsOwnStart) {
  for (const char* name : {"Brief", "Instant"}) {
    SCOPED_TRACE(name);
    auto& op = *Object(name).GetComponent<SuctionOperation>();
    Hold({0, 0, 0});
    Frames(1);
    int completions = 0;
    op.onComplete.Add([&](Operation&) { ++completions; });
    Start(op);
    EXPECT_EQ(completions, 0);
    ASSERT_NE(op.Tube(), nullptr) << "the tube survives its start";
    Frames(1);
    EXPECT_EQ(completions, 1) << "the next logic frame completes it";
    EXPECT_GE(op.Progress(), 1.0f);
    // The finger goes up and the change is applied, so the second operation also begins with a
    // fresh press and not with a move.
    Lift();
    Frames(2);
  }
}

// The finger stays at (3, 0, 0), off the area, so the blood flows while no suction time builds up
// that could end the operation.
TEST_F(SuctionTest, TheBloodStartsAndStopsOnlyWhenThePointerStateChanges) {
  Start(*wound);
  Hold({3, 0, 0});
  Frames(2);
  ASSERT_TRUE(Blood().IsEmitting());
  // Stops the effect behind the operation's back. Since the operation acts on changes of the
  // pointer, it leaves the effect stopped until the finger has gone up and come down again.
  Blood().Stop();  // stopped by something else while the finger stays down
  Frames(10);
  EXPECT_FALSE(Blood().IsEmitting()) << "not restarted every frame";
  Lift();
  Frames(3);
  Hold({3, 0, 0});
  Frames(2);
  EXPECT_TRUE(Blood().IsEmitting()) << "started again by the next touch";
}

TEST_F(SuctionTest, ThePlaneFollowsTheSuctionTimeAndFades) {
  Start(*wound);
  // The scene gives the tween 5 s; the start must replace that, or the plane would not reach its
  // end with the suction.
  EXPECT_FLOAT_EQ(wound->PlaneTween().Duration(), 2) << "stretched to the suction duration";
  Hold({0, 0, 0});
  Frames(61);  // the first frame only applies the touch
  const float sucked = wound->SuctionTime();
  EXPECT_NEAR(sucked, 1, 2 * FRAME);
  const Engine::Transform& plane = Object("Wound/Plane").GetTransform();
  // The plane sinks 1 unit in 2 s, so 1 s of suction puts it at -0.5, and the fade between heights
  // 0 and -1 leaves the art an alpha of 0.5.
  EXPECT_NEAR(plane.Position().y, -sucked / 2, 1e-4f) << "half-way down after half the time";
  EXPECT_NEAR(Object("Wound/Plane/Art").GetComponent<Engine::SpriteRenderer>()->Color.A, 1 - sucked / 2, 1e-3f);
  Lift();
  Frames(30);
  // The suction time is read again and not taken from `sucked`, since the lift takes effect a
  // frame later and that frame may still count.
  EXPECT_NEAR(plane.Position().y, -wound->SuctionTime() / 2, 1e-4f) << "and stays there while nothing is sucked";
}

TEST_F(SuctionTest, TheHintShowsWhenIdleAndHidesWhileHeld) {
  // Four seconds pass before the start, more than the 3 s of idling that the hint needs.
  Frames(60 * 4);
  Start(*wound);
  Engine::SceneObject& hand = Object("Wound/Hand");
  EXPECT_TRUE(hand.ActiveSelf()) << "the idle clock starts at 0";
  Hold({3, 0, 0});
  Frames(2);
  EXPECT_FALSE(hand.ActiveSelf());
  Lift();
  // 177 frames after the lift are 2.95 s, just too few; the ten more make 187 frames or 3.12 s,
  // which is past the limit.
  Frames(2 + 60 * 3 - 5);
  EXPECT_FALSE(hand.ActiveSelf()) << "not yet 3 s without a finger";
  Frames(10);
  EXPECT_TRUE(hand.ActiveSelf());
}

// The press is older than the operation, so it must not count as activity in it. After a lift the
// same touch at the same place does count, which shows that the press matters and not the
// position.
TEST_F(SuctionTest, ThePressThatStartedTheSuctionDoesNotKeepTheHintAway) {
  Frames(60 * 4);
  Hold({3, 0, 0});  // the finger on the button that delivered the tube, still down
  Frames(1);
  Start(*wound);
  Frames(2);
  Engine::SceneObject& hand = Object("Wound/Hand");
  EXPECT_TRUE(hand.ActiveSelf()) << "shown at once: the player has not acted in this step yet";
  Lift();
  Frames(2);
  Hold({3, 0, 0});
  Frames(2);
  EXPECT_FALSE(hand.ActiveSelf()) << "a new press is the player's";
}

TEST_F(SuctionTest, TheTubeHissesInLoopsWhileTheBloodFlows) {
  Start(*wound);
  Frames(10);
  EXPECT_EQ(Hisses(), 0);
  Hold({3, 0, 0});
  Frames(1);
  EXPECT_EQ(Hisses(), 1);
  // 151 frames of flow are about 2.5 s, so plays of a 1 s clip begin at about 0, 1 and 2 s, three
  // in all.
  Frames(60 * 2 + 30);  // the clip lasts 1 s
  EXPECT_EQ(Hisses(), 3);
  Lift();
  // Two more seconds, long enough for a loop that had not stopped to start its clip again.
  Frames(120);
  EXPECT_EQ(Hisses(), 3) << "silent once the finger is up";
}

TEST_F(SuctionTest, InitShowsTheTargetsAndTheFirstActiveFrameHidesThem) {
  // This frame hides the targets, so it must run before Init; no frame follows Init here, and the
  // targets are seen as Init left them.
  Frames(1);
  Engine::SceneObject& targets = Object("Wound/Targets");
  EXPECT_FALSE(targets.ActiveSelf());
  wound->Init(spawn, nullptr);
  EXPECT_TRUE(targets.ActiveSelf());
}

TEST_F(SuctionTest, TheTubeFindsWhatIsUnderItsTipAndPullsObjectsIn) {
  Start(*wound);
  SuctionTube& tube = *wound->Tube();
  // The area's top lies at 0.04 and the table's at 0, so a search downwards from height 2 meets
  // the area first. No frame runs before the searches, so the operation cannot move the tube back.
  tube.GetTransform().SetPosition({0, 2, 0});  // clear of both colliders
  EXPECT_TRUE(tube.TryFindTarget(Engine::LayerMask::Of(12)));
  EXPECT_FALSE(tube.TryFindTarget(Engine::LayerMask::Of(13)));
  std::vector<Engine::Collider*> found;
  // Without a mask the table is found too, which makes the order of the hits visible.
  ASSERT_TRUE(tube.TryFindTargets(found));
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->Owner().Name(), "Area") << "nearest first";
  EXPECT_EQ(found[1]->Owner().Name(), "Table");

  auto& clot = ActiveScene().CreateObject("Clot");
  clot.GetTransform().SetPosition({2, 0.5f, 0});
  // The pull destroys the clot, so it is watched through a Ref; a plain reference would dangle at
  // the last checks.
  Engine::Ref<Engine::SceneObject> clotRef(&clot);
  tube.SetParameters(1);
  int pulled = 0;
  tube.Interact(clot, [&](Engine::SceneObject& o) {
    // The callback must run before the object is destroyed: the Ref still leads to the clot here.
    EXPECT_EQ(&o, clotRef.Get());
    ++pulled;
  });
  Frames(30);
  ASSERT_TRUE(clotRef);
  // From x = 2 to the tip at 0 in 1 s, 30 frames cover half the way. The tolerance of 0.05 allows
  // for one frame of travel, 2 / 60 = 0.033.
  EXPECT_NEAR(clotRef->GetTransform().Position().x, 1, 0.05f) << "half-way to the tip";
  Frames(32);
  EXPECT_EQ(pulled, 1);
  EXPECT_FALSE(clotRef) << "destroyed once pulled in";
}

}  // namespace
