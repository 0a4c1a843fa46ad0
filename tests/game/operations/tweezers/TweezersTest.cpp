/*
 * Checks the tweezers, which pull bodies out of holes and lay them on a tray, and the clamp
 * stapler, which then closes the holes. The tests steer a simulated finger and run frames until
 * the operation is in a wanted state: searching, dipping to a body, pulling, carrying or
 * releasing. GrabBody and LayOnTray bundle one round of that, and RemoveAllBodies prepares the
 * clamps, which work on the holes the tweezers emptied. The fixture raises level events itself to
 * move the tray. Further tests play the sandbox with the scripted player and check two campaign
 * templates.
 */
#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/authoring/AssetCache.h"
#include "engine/authoring/Prefab.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/di/ProjectContext.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "game/GameTypes.h"
#include "game/autoplay/ScriptedPlayer.h"
#include "game/level/LevelNotifier.h"
#include "game/operations/OperationsManager.h"
#include "game/operations/tweezers/TweezersOperation.h"
#include "game/operations/tweezers/TweezersStaplerOperation.h"
#include "game/sandbox/OperationSandbox.h"
#include "tests/common/OperationScene.h"
#include "tests/common/TestRuntime.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using Engine::Vec3;

// The camera looks straight down on the x-z plane. Three bodies sit in holes (layer 8) on the
// patient; the tray (hidden at x = 6, shown at x = 1.5) has three laying points. The tweezers
// carry at the spawn height 0.6, well above everything their 0.2-unit search could touch.
// "Decoy" is on the holes' layer but is no hole.
constexpr const char* SCENE = R"({
  "objects": [
    {"id": "sound", "name": "Sound", "components": [{"type": "AudioSource"}, {"type": "AudioManager", "_source": "#sound:AudioSource"}]},
    {"id": "camera", "name": "Camera", "tag": "MainCamera",
     "transform": {"position": [0, 10, 0], "rotation": [90, 0, 0]},
     "components": [{"type": "Camera", "_orthographic": true, "_orthographicSize": 4.8}]},
    {"id": "spawn", "name": "Spawn", "transform": {"position": [-1, 0.6, -3]}},
    {"id": "patient", "name": "Patient", "components": [{"type": "BoxCollider", "_size": [6, 0.2, 10], "_center": [0, -0.1, 0]}]},
    {"id": "hole-a", "name": "HoleA", "layer": 8, "parent": "patient", "transform": {"position": [-1, 0.02, 2]},
     "components": [{"type": "BoxCollider", "_size": [0.5, 0.02, 0.4]}]},
    {"id": "body-a", "name": "BodyA", "parent": "hole-a", "transform": {"position": [0, 0.08, 0]},
     "components": [{"type": "SphereCollider", "_radius": 0.2}]},
    {"id": "hole-b", "name": "HoleB", "layer": 8, "parent": "patient", "transform": {"position": [1, 0.02, 2]},
     "components": [{"type": "BoxCollider", "_size": [0.5, 0.02, 0.4]}]},
    {"id": "body-b", "name": "BodyB", "parent": "hole-b", "transform": {"position": [0, 0.08, 0]},
     "components": [{"type": "SphereCollider", "_radius": 0.2}]},
    {"id": "hole-c", "name": "HoleC", "layer": 8, "parent": "patient", "transform": {"position": [0, 0.02, 0.5]},
     "components": [{"type": "BoxCollider", "_size": [0.5, 0.02, 0.4]}]},
    {"id": "body-c", "name": "BodyC", "parent": "hole-c", "transform": {"position": [0, 0.08, 0]},
     "components": [{"type": "SphereCollider", "_radius": 0.2}]},
    {"id": "decoy", "name": "Decoy", "layer": 8, "parent": "patient", "transform": {"position": [-2, 0.02, -2]},
     "components": [{"type": "BoxCollider", "_size": [0.5, 0.02, 0.4]}]},
    {"id": "tray", "name": "Tray", "transform": {"position": [6, 0.12, -1.5]},
     "components": [
       {"type": "BoxCollider", "_size": [2.2, 0.1, 1.4], "_center": [0, -0.05, 0]},
       {"type": "MoveTween", "_duration": 0.2, "_startPosition": [6, 0.12, -1.5], "_endPosition": [1.5, 0.12, -1.5]},
       {"type": "TweezersTable", "_tween": "#tray:MoveTween", "_points": ["#p1", "#p2", "#p3"]}]},
    {"id": "p1", "name": "P1", "parent": "tray", "transform": {"position": [-0.6, 0.06, 0]}},
    {"id": "p2", "name": "P2", "parent": "tray", "transform": {"position": [0, 0.06, 0.1]}},
    {"id": "p3", "name": "P3", "parent": "tray", "transform": {"position": [0.6, 0.06, 0]}},
    {"id": "hand", "name": "Hand", "active": false},
    {"id": "clamp-hand", "name": "ClampHand", "active": false},
    {"id": "tweezers", "name": "Tweezers",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/tweezers-1.item.json", "items/tweezers.instrument.json"]},
       {"type": "TweezersOperation", "_table": "#tray:TweezersTable", "_hand": "#hand", "_inactivityDuration": 5,
        "_targets": ["#body-a:SphereCollider", "#body-b:SphereCollider", "#body-c:SphereCollider"]}]},
    {"id": "clamps", "name": "Clamps",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/clamp-1.item.json", "items/clamp-stapler.instrument.json"]},
       {"type": "TweezersStaplerOperation", "_clampPrefab": "prefabs/Clamp.json", "_hand": "#clamp-hand",
        "_layerMask": 256, "_inactivityDuration": 0.5}]},
    {"id": "canvas", "name": "Canvas",
     "components": [{"type": "RectTransform"}, {"type": "Canvas", "_sortOrder": 0}]},
    {"id": "input", "name": "Input", "parent": "canvas",
     "components": [
       {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]},
       {"type": "Image", "_color": [1, 1, 1, 0], "_raycastTarget": true},
       {"type": "UIInput", "_sensitivity": 3}]}
  ]
})";

// Keeps the finger, the bodies and the level events for one scene with both operations, so a test
// can run the tweezers and go on to the clamps.
class TweezersTest : public GameTesting::OperationSceneTest {
 protected:
  // The scene is a parameter because it is loaded in this constructor; a derived fixture has to
  // hand over its own before that.
  explicit TweezersTest(const std::string& scene = SCENE) {
    runtime->DataDir = dir.Path();  // the sounds read the settings of the save
    LoadScene(scene.c_str(), "tweezers-test");
    tweezers = Object("Tweezers").GetComponent<TweezersOperation>();
    clamps = Object("Clamps").GetComponent<TweezersStaplerOperation>();
    table = Object("Tray").GetComponent<TweezersTable>();
    // Collected before a test moves a body out of its hole, because afterwards the hole has no
    // such child. The order matters: Body turns the last letter of the name into an index, so
    // "HoleC" gives 2.
    for (const char* hole : {"HoleA", "HoleB", "HoleC"})
      bodies.push_back(
          Object(std::string("Patient/") + hole).GetTransform().GetChild(0).Owner().GetComponent<Engine::Collider>());
    hub = std::make_shared<LevelNotifier>();
    // The hub must be in place before the first frame, in which the tray subscribes to it;
    // otherwise the tray would miss the start of the operation.
    table->Construct(hub);
    Frames(1);  // first frames: the tray subscribes to the hub
  }

  // The body that sat in `hole` at the start, wherever it is now.
  Engine::Collider* Body(const std::string& hole) { return bodies[static_cast<std::size_t>(hole.back() - 'A')]; }
  // Rounded to whole frames, so 0.45 s are 27 frames.
  void Wait(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }
  Engine::PointerInput& Input() { return runtime->Service<Engine::PointerInput>(); }
  static Engine::Vec2 Screen(const Vec3& world) {
    const Vec3 s = Engine::Camera::Main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // The finger moves to `world` (pressing first when it is up); applied at the next frame.
  void Point(const Vec3& world) {
    if (!pressed) {
      Input().PointerDown(0, Screen(world));
      pressed = true;
    } else {
      Input().PointerMove(0, Screen(world));
    }
  }
  // Does nothing when the finger is up, so it may follow RemoveAllBodies, which already lifts it.
  // Lifting while a body is carried off the tray drops that body.
  void Lift() {
    if (pressed) Input().PointerUp(0, Engine::Vec2(0));
    pressed = false;
  }
  // The press and the release get a frame each, so neither is missed. It leaves `pressed` alone,
  // so the finger of Point must be up before a tap.
  void Tap(const Vec3& world) {
    Input().PointerDown(0, Screen(world));
    Frames(1);
    Input().PointerUp(0, Screen(world));
    Frames(1);
  }
  // Gives null for a state of another type. The pointer can also be compared, to see whether the
  // operation is still in the very same state.
  template <class S>
  [[nodiscard]] S* StateIs() const {
    return dynamic_cast<S*>(tweezers->State());
  }
  // Frames until `done`, at most `limit`; whether it came true.
  bool RunUntil(const std::function<bool()>& done, int limit = 600) {
    // The condition is tested before each frame and once more after the last, so one that already
    // holds costs no frame. Callers also move the finger inside it, which then happens anew for
    // each frame.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  // Needs living tweezers, so call it between the start and the completion.
  [[nodiscard]] Vec3 TweezerPosition() const { return tweezers->GetTweezer()->GetTransform().Position(); }

  // The completion handler is attached before the start, and the hub events are raised by hand
  // because no manager runs here. The start event brings the tray in and the completion event
  // sends it away.
  void StartTweezers() {
    tweezers->Init(spawn, nullptr);
    tweezers->onComplete.Add([this](Operation& op) {
      ++tweezersCompletions;
      hub->OnOperationCompleted.Raise(op);
    });
    tweezers->StartOperation();
    hub->OnOperationStarted.Raise(*tweezers);
    GiveSoundPlayer(*tweezers);
  }
  // The game scene's container hands its sound player to the instruments; this scene has none.
  void GiveSoundPlayer(Operation& op) {
    if (Instrument* instrument = op.CurrentInstrument())
      instrument->SetSoundPlayer(ActiveScene().Find("Sound")->GetComponent<AudioManager>());
  }
  // Holds the finger over `hole`'s body until the pull begins; `held` is what the tweezers took
  // (a body passed over on the way is taken first).
  void GrabBody(const char* hole) {
    // Copied before the loop, because the body moves with the tweezers once it is taken.
    const Vec3 at = Body(hole)->GetTransform().Position();
    ASSERT_TRUE(RunUntil([&] {
      Point(at);
      return StateIs<Tweezers::PullState>() != nullptr;
    })) << "no grab of "
        << hole;
    // Read from the tweezers and not assumed, so a test can tell when another body was taken.
    held = tweezers->GetTweezer()->Target();
    ASSERT_NE(held, nullptr);
  }
  // Pulls towards the tray and lays the held body on it.
  void LayOnTray() {
    // The tray's point is asked for again in each frame, since it moves while the tray slides in.
    // After the last body the operation completes, so that also ends the waits; otherwise they
    // would wait for a search that does not come.
    ASSERT_TRUE(RunUntil([&] {
      Point(table->GetPoint());
      return StateIs<Tweezers::ReleaseOnTable>() != nullptr || tweezersCompletions > 0;
    })) << "the body never reached the tray";
    ASSERT_TRUE(RunUntil([&] { return StateIs<Tweezers::PickMove>() != nullptr || tweezersCompletions > 0; }));
  }
  void RemoveAllBodies() {
    for (const char* hole : {"HoleA", "HoleB", "HoleC"}) {
      GrabBody(hole);
      LayOnTray();
    }
    // Leaves the finger up and the lift applied, as Tap needs it for the clamps.
    Lift();
    Frames(1);
  }

  Engine::Testing::TempDir dir;
  TweezersOperation* tweezers = nullptr;
  TweezersStaplerOperation* clamps = nullptr;
  TweezersTable* table = nullptr;
  std::vector<Engine::Collider*> bodies;
  // The body taken by the latest GrabBody; it stays set after the body has been laid.
  Engine::Collider* held = nullptr;
  std::shared_ptr<LevelNotifier> hub;
  // Whether Point has put a finger down and Lift has not yet raised it.
  bool pressed = false;
  int tweezersCompletions = 0;
};

// A tolerance of 0.0001 units asks for the place itself, not for somewhere on the way to it.
void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// ---- tweezers ----

TEST_F(TweezersTest, BodiesAreHiddenFromSearchesUntilTheStart) {
  // Init alone switches the bodies' colliders off, and the start switches them on again, so
  // another operation's search does not find them too early.
  tweezers->Init(spawn, nullptr);
  for (const char* hole : {"HoleA", "HoleB", "HoleC"}) EXPECT_FALSE(Body(hole)->Enabled()) << hole;
  ASSERT_EQ(tweezers->Targets().size(), 3u);
  // The targets are the holes, taken from the bodies' parents, and keep the order of the scene's
  // list.
  EXPECT_EQ(tweezers->Targets()[1].Get(), &Object("Patient/HoleB").GetTransform());
  tweezers->StartOperation();
  for (const char* hole : {"HoleA", "HoleB", "HoleC"}) EXPECT_TRUE(Body(hole)->Enabled()) << hole;
  EXPECT_NE(StateIs<Tweezers::PickMove>(), nullptr);
}

TEST_F(TweezersTest, HoveringOverSomethingElseFindsItButDoesNotGrab) {
  StartTweezers();
  const Vec3 decoy = Object("Patient/Decoy").GetTransform().Position();
  // The condition also moves the finger, so it stays on the decoy until the tweezers have come
  // over it and found it.
  ASSERT_TRUE(RunUntil([&] {
    Point(decoy);
    return tweezers->CurrentTarget() == Object("Patient/Decoy").GetComponent<Engine::Collider>();
  }));
  // Ten more frames over a found target; a grab that did not ask whether the target is a body
  // would have begun by then.
  Frames(10);
  EXPECT_NE(StateIs<Tweezers::PickMove>(), nullptr) << "the decoy is no body";
}

TEST_F(TweezersTest, HoverGrabsAtOnceAndTheFingerHasNoSayDuringTheDip) {
  StartTweezers();
  // Saved before the grab, since the body then hangs on the tweezers and its own position would
  // prove nothing.
  const Vec3 body = Body("HoleA")->GetTransform().Position();
  ASSERT_TRUE(RunUntil([&] {
    Point(body);
    return StateIs<Tweezers::Grab>() != nullptr;
  }));
  // Dipping: the finger wanders off, the tweezers go to the body regardless.
  Point({-2, 0, -3});
  // The limit is 40 frames instead of 600: the dip has to finish on its own, however far the
  // finger has gone.
  ASSERT_TRUE(RunUntil([&] { return StateIs<Tweezers::PullState>() != nullptr; }, 40));
  ExpectNear(TweezerPosition(), body, "the tweezers reached the body");
  // Held means being a child of the tip, which is how the body follows the tweezers without being
  // moved itself.
  EXPECT_EQ(Body("HoleA")->GetTransform().Parent(), tweezers->GetTweezer()->ObjectPoint());
  EXPECT_FALSE(Body("HoleA")->Enabled()) << "the held body is out of later searches";
}

TEST_F(TweezersTest, APressOnABodyThatDragsAwayAtOnceStillTakesThatBody) {
  StartTweezers();
  // The finger lands on the third body and heads for the tray in the next frame, long before the
  // tweezers (at the spawn point) could hover over the body behind it.
  Point(Body("HoleC")->GetTransform().Position());
  // One frame turns the press into a remembered body. From then on the finger may leave, and the
  // tweezers still go there.
  Frames(1);
  EXPECT_EQ(tweezers->PressedBody(), Body("HoleC"));
  // The finger moves to the tray from here on, so the tweezers can reach the body only through the
  // remembered press.
  ASSERT_TRUE(RunUntil([&] {
    Point(table->GetPoint());
    return StateIs<Tweezers::PullState>() != nullptr;
  }));
  EXPECT_EQ(tweezers->GetTweezer()->Target(), Body("HoleC"));
  EXPECT_EQ(tweezers->PressedBody(), nullptr) << "the press is used up by the grab";
  LayOnTray();
  // One of three bodies lies on the tray.
  EXPECT_EQ(tweezers->TargetsLeft(), 2u);

  // A press away from every body sends the tweezers nowhere but after the finger.
  Lift();
  // The lift needs its own frame; without it the next Point would not be seen as a new press.
  Frames(1);
  Point(table->GetPoint());
  Frames(1);
  EXPECT_EQ(tweezers->PressedBody(), nullptr);
}

// The game's operation camera: in perspective, tilted towards the patient's head, so that a body
// low in the view is near the camera and one high in the view far from it.
std::string TiltedScene() {
  std::string scene = SCENE;
  // Must match the camera's lines in SCENE character for character, including the line break and
  // the spaces. If it does not, find gives npos and replace throws, so change both together.
  const std::string top = R"("position": [0, 10, 0], "rotation": [90, 0, 0]},
     "components": [{"type": "Camera", "_orthographic": true, "_orthographicSize": 4.8}]})";
  const std::string tilted = R"("position": [0, 10.2, -4.9], "rotation": [64, 0, 0]},
     "components": [{"type": "Camera", "_fieldOfView": 50}]})";
  // Swaps just the camera; the rest of the scene stays the same, so the helpers work in both
  // views.
  scene.replace(scene.find(top), top.size(), tilted);
  return scene;
}

// Hands the changed text to the base constructor, which does the loading.
class TweezersTiltedTest : public TweezersTest {
 protected:
  TweezersTiltedTest() : TweezersTest(TiltedScene()) {}
};

// A press right on a drawn body takes that body, wherever it lies in the view.
TEST_F(TweezersTiltedTest, APressOnTheDrawnBodyTakesItLowOrHighInTheView) {
  // The third body goes near the bottom of the view, beside the tweezers' spawn.
  Body("HoleC")->GetTransform().Parent()->SetPosition({0.5f, 0.02f, -3.2f});
  // The hole is moved before the start, so the press meets a body that has been at its new place
  // from the beginning.
  StartTweezers();
  // The near body comes first and the far one second. With this tilt a ray through a body meets
  // the ground at another place than straight below it, so a press judged by the ground point
  // would miss.
  for (const char* hole : {"HoleC", "HoleA"}) {
    SCOPED_TRACE(hole);
    Point(Body(hole)->GetTransform().Position());
    Frames(1);
    EXPECT_EQ(tweezers->PressedBody(), Body(hole));
    // The finger stays where it pressed: the tweezers go to the body and take it.
    ASSERT_TRUE(RunUntil([&] { return StateIs<Tweezers::PullState>() != nullptr; }));
    EXPECT_EQ(tweezers->GetTweezer()->Target(), Body(hole));
    LayOnTray();
    // Without the lift the second body would be reached by a move and not by a press, and
    // PressedBody would stay empty.
    Lift();
    Frames(1);
  }
  EXPECT_EQ(tweezers->TargetsLeft(), 1u);
}

// One setting of the pull and the number of frames it must take.
struct PullCase {
  // Length of the leash in units: how far the held body lets itself be drawn from the grab point.
  float PullDistance;
  // Progress added by a frame at full distance. The pull ends at 1, so 0.25 needs 4 such frames
  // and 0.1 needs 10.
  float PillDeltaProgress;
  // Whether the finger pulls away; if not, it is lifted at the grab.
  bool Drag;
  int Frames;  // logic frames spent pulling
};

class TweezersPullTest : public TweezersTest, public testing::WithParamInterface<PullCase> {};

TEST_P(TweezersPullTest, ThePullNeedsItsFramesAtDistance) {
  const PullCase c = GetParam();
  // Set before the start, so the whole run uses the values of the case.
  tweezers->TweezersStats = {c.PullDistance, c.PillDeltaProgress};
  StartTweezers();
  GrabBody("HoleA");
  const Vec3 grab = TweezerPosition();
  if (c.Drag) {
    // The target lies 3 units off while the leash is at most 0.3, so the leash and not the finger
    // sets the distance.
    Point(grab + Vec3(0, 0, -3));  // far beyond the leash
  } else {
    // With a leash of 0 the tweezers are at full distance without moving, so the pull goes on even
    // with the finger up.
    Lift();
  }
  int frames = 0;
  // The bound of 100 ends the loop when the pull gets stuck; the count then differs from the
  // expected one and the test fails.
  while (StateIs<Tweezers::PullState>() != nullptr && frames < 100) {
    Frames(1);
    ++frames;
    EXPECT_LE(glm::length(TweezerPosition() - grab), c.PullDistance + 0.01f + 1e-4f) << "held on the leash";
  }
  // With the 0.3 leash the first frame reaches 0.167 and does not count; two frames of 0.5 follow,
  // 3 in all. A leash of 0.1 is reached within the first frame, which counts already.
  EXPECT_EQ(frames, c.Frames);
  EXPECT_NE(StateIs<Tweezers::MoveToTable>(), nullptr);
}

// At 10 units per second the tweezers glide 1/6 unit per frame: a leash longer than that takes a
// frame to reach before the count starts.
INSTANTIATE_TEST_SUITE_P(Stats, TweezersPullTest,
                         testing::Values(PullCase{0.1f, 0.1f, true, 10}, PullCase{0.1f, 0.25f, true, 4},
                                         PullCase{0.0f, 0.25f, false, 4}, PullCase{0.3f, 0.5f, true, 3}));

TEST_F(TweezersTest, FramesNearerThanTheLeashPauseThePull) {
  // Four frames at distance are needed, so two of them leave the pull half done.
  tweezers->TweezersStats = {0.1f, 0.25f};
  StartTweezers();
  GrabBody("HoleA");
  const Vec3 grab = TweezerPosition();
  Point(grab + Vec3(0, 0, -3));
  Frames(2);  // two frames at distance
  auto* pull = StateIs<Tweezers::PullState>();
  ASSERT_NE(pull, nullptr);
  EXPECT_FLOAT_EQ(pull->Progress(), 0.5f);
  Point(grab);
  Frames(5);  // back over the grab point: nothing counts, nothing is lost
  // The same object as before: the pull was paused, not left and entered again, which would have
  // lost its progress.
  ASSERT_EQ(StateIs<Tweezers::PullState>(), pull);
  EXPECT_FLOAT_EQ(pull->Progress(), 0.5f);
  Point(grab + Vec3(0, 0, -3));
  // 0.5 and two frames of 0.25 make 1, so the five frames near the grab point neither added nor
  // took away anything.
  Frames(2);
  EXPECT_EQ(StateIs<Tweezers::PullState>(), nullptr) << "two more frames at distance end it";
}

TEST_F(TweezersTest, AfterThePullTheTweezersRiseStraightToTheCarryingHeight) {
  StartTweezers();
  GrabBody("HoleA");
  Point(TweezerPosition() + Vec3(0, 0, -3));
  ASSERT_TRUE(RunUntil([&] { return StateIs<Tweezers::MoveToTable>() != nullptr; }));
  const Vec3 at = TweezerPosition();
  // The x and z of the moment are kept and the height becomes 0.6, that of the spawn point, so the
  // body goes up before it follows the finger.
  ExpectNear(tweezers->TargetPositionController->Value(), {at.x, spawn->Position().y, at.z},
             "the target is above the tweezers at the carrying height");
}

// A body lying by the tray is over it as soon as the pull ends, long before the tweezers have
// risen: after laying it they still go back up to the carrying height, and find the next body.
TEST_F(TweezersTest, ABodyLaidBeforeTheTweezersRoseLeavesThemAtTheCarryingHeight) {
  StartTweezers();
  // The slide lasts 0.2 s, 12 frames. It must be over before the tray is moved by hand, or the
  // tween would put it back on its path.
  Frames(20);  // the tray has slid in
  GrabBody("HoleC");
  // The tray comes to lie right under the pull's end.
  const Vec3 grab = TweezerPosition();
  table->GetTransform().SetPosition({grab.x, 0.12f, grab.z - 0.5f});
  Point(grab + Vec3(0, 0, -0.5f));
  // The release begins while the tweezers are still low, so they have not reached the carrying
  // height when the body is laid.
  ASSERT_TRUE(RunUntil([&] { return StateIs<Tweezers::ReleaseOnTable>() != nullptr; }));
  ASSERT_TRUE(RunUntil([&] { return StateIs<Tweezers::PickMove>() != nullptr; }));
  EXPECT_NEAR(tweezers->TargetPositionController->Value().y, spawn->Position().y, 1e-4f);
  // A second grab shows that the search works again from that height, and not just that the target
  // value is right.
  GrabBody("HoleA");
  EXPECT_EQ(held, Body("HoleA"));
}

TEST_F(TweezersTest, ABodyLetGoOffTheTrayFallsBackIntoItsHoleAndCostsTheRating) {
  StartTweezers();
  // Kept for the comparison after the fall, when the body has been away and come back.
  const Vec3 from = Body("HoleA")->GetTransform().Position();
  EXPECT_FLOAT_EQ(tweezers->KindRating(), 1);
  GrabBody("HoleA");
  Point(TweezerPosition() + Vec3(0, 0, -3));
  ASSERT_TRUE(RunUntil([&] { return StateIs<Tweezers::MoveToTable>() != nullptr; }));
  // Being off the tray is not enough for a drop; the finger must go up as well.
  Frames(5);
  EXPECT_NE(StateIs<Tweezers::MoveToTable>(), nullptr) << "carried while the finger stays down";
  EXPECT_EQ(tweezers->Drops(), 0);

  Lift();
  // The frames apply the lift and let the state change follow.
  Frames(2);
  EXPECT_NE(StateIs<Tweezers::PickMove>(), nullptr);
  EXPECT_EQ(tweezers->Drops(), 1);
  EXPECT_EQ(tweezers->GetTweezer()->Target(), nullptr);
  // The body is a child of its hole again, so a later pull starts from the same conditions as the
  // first.
  EXPECT_EQ(Body("HoleA")->GetTransform().Parent(), &Object("Patient/HoleA").GetTransform());
  ExpectNear(Body("HoleA")->GetTransform().Position(), from, "back where it lay");
  EXPECT_TRUE(Body("HoleA")->Enabled()) << "to be found again";
  EXPECT_FLOAT_EQ(tweezers->Progress(), 0);
  // One drop costs DROP_COST once, and the later success does not give it back.
  EXPECT_NEAR(tweezers->KindRating(), 1 - TweezersOperation::DROP_COST, 1e-5f);

  // Pulled again and laid on the tray like any other; the drop stays counted.
  GrabBody("HoleA");
  EXPECT_EQ(held, Body("HoleA"));
  LayOnTray();
  // Laid bodies become children of the tray, so they travel with it.
  EXPECT_EQ(Body("HoleA")->GetTransform().Parent(), &table->GetTransform());
  for (const char* hole : {"HoleB", "HoleC"}) {
    GrabBody(hole);
    LayOnTray();
  }
  EXPECT_EQ(tweezersCompletions, 1);
  EXPECT_EQ(tweezers->Drops(), 1);
  EXPECT_NEAR(tweezers->KindRating(), 1 - TweezersOperation::DROP_COST, 1e-5f);
  EXPECT_NEAR(tweezers->Rating(), 1 - TweezersOperation::DROP_COST, 1e-5f) << "inside its par, no wrong moves";
}

TEST_F(TweezersTest, BodiesLandOnSuccessiveTrayPointsAndTheTrayHidesAfterTheLast) {
  EXPECT_FALSE(Object("Tray/P1").ActiveSelf()) << "parked off the table, the tray shows nothing";
  StartTweezers();
  EXPECT_TRUE(Object("Tray/P1").ActiveSelf()) << "shown as it slides in";
  // 20 frames are more than the 12 of the slide, so the tray stands still when the points are
  // read.
  Frames(20);
  ExpectNear(table->GetTransform().Position(), {1.5f, 0.12f, -1.5f}, "the tray shows with the operation");
  // World positions, saved now: each laid body uses up a point, and the tray leaves at the end.
  const std::vector<Vec3> points = {Object("Tray/P1").GetTransform().Position(),
                                    Object("Tray/P2").GetTransform().Position(),
                                    Object("Tray/P3").GetTransform().Position()};
  const char* holes[] = {"HoleA", "HoleB", "HoleC"};
  const float progress[] = {1.0f / 3, 2.0f / 3, 1};
  for (int i = 0; i < 3; ++i) {
    GrabBody(holes[i]);
    Engine::Collider* body = held;
    // Guards the setup: if another body lay on the way, it would be taken first and the points
    // would be compared with the wrong one.
    EXPECT_EQ(body, Body(holes[i])) << "a clear way to " << holes[i];
    LayOnTray();
    EXPECT_EQ(body->GetTransform().Parent(), &table->GetTransform()) << holes[i];
    // The first body goes to P1, the second to P2 and the third to P3.
    ExpectNear(body->GetTransform().Position(), points[static_cast<std::size_t>(i)], holes[i]);
    EXPECT_FALSE(body->Enabled()) << "a laid body cannot be picked again";
    EXPECT_FLOAT_EQ(tweezers->Progress(), progress[i]);
  }
  EXPECT_EQ(tweezersCompletions, 1);
  EXPECT_FALSE(tweezers->IsLogicRunning());
  EXPECT_EQ(tweezers->CurrentInstrument(), nullptr);
  // The list still names the holes after their bodies are gone, which the clamps need.
  EXPECT_EQ(tweezers->Targets()[0].Get(), &Object("Patient/HoleA").GetTransform()) << "the holes stay in order";
  // Hiding waits for the end of the slide; the check comes before any frame of it has run.
  EXPECT_TRUE(Object("Tray/P1").ActiveSelf()) << "still shown while it slides out";
  Frames(20);
  ExpectNear(table->GetTransform().Position(), {6, 0.12f, -1.5f}, "the tray hid after the last body");
  EXPECT_FALSE(Object("Tray/P1").ActiveSelf()) << "and shows nothing once parked";
  // The body's own object was not switched off; it is inactive through the tray, its parent.
  EXPECT_FALSE(Body("HoleA")->Owner().ActiveInHierarchy()) << "the bodies laid on it went with it";
}

TEST_F(TweezersTest, ATrayWithoutPointsLaysAtTheOrigin) {
  // Points are handed out in the order of the tray's list, and taking one removes it.
  EXPECT_EQ(table->GetPointAndRemove(), Object("Tray/P1").GetTransform().Position());
  EXPECT_EQ(table->GetPointAndRemove(), Object("Tray/P2").GetTransform().Position());
  EXPECT_EQ(table->GetPointAndRemove(), Object("Tray/P3").GetTransform().Position());
  // With the list empty, both looking and taking give the world origin instead of failing.
  EXPECT_EQ(table->GetPoint(), Vec3(0));
  EXPECT_EQ(table->GetPointAndRemove(), Vec3(0));
}

TEST_F(TweezersTest, ThePickHintPointsAtTheFirstBodyAndDoesNothingWithNoneLeft) {
  StartTweezers();
  Engine::Transform* hand = tweezers->Hint()->Hand();
  // 400 frames are 6.7 s, enough for the 5 s of idling, with no finger put down so far.
  ASSERT_TRUE(RunUntil([&] { return hand->Owner().ActiveSelf(); }, 400)) << "idle for 5 s shows the hint";
  ExpectNear(hand->Position(), Body("HoleA")->GetTransform().Position(), "over the first body");
  RemoveAllBodies();
  ASSERT_EQ(tweezersCompletions, 1);
  EXPECT_FALSE(hand->Owner().ActiveSelf()) << "the last release hid it";
  Wait(6);
  // The completed operation no longer runs its logic, so the hint is updated by hand. It is idle
  // long enough after 6 s and must still find nothing to point at.
  tweezers->Hint()->Update();
  EXPECT_FALSE(hand->Owner().ActiveSelf()) << "no body left: no hint";
}

TEST_F(TweezersTest, TheCarryHintPointsAtTheNextTrayPointAndStaysPut) {
  StartTweezers();
  GrabBody("HoleA");
  Engine::Transform* hand = tweezers->Hint()->Hand();
  EXPECT_FALSE(hand->Owner().ActiveSelf()) << "the grab hid it";
  // One unit is beyond the leash, so the pull can finish and carrying begins.
  Point(TweezerPosition() + Vec3(0, 0, -1));
  ASSERT_TRUE(RunUntil([&] { return StateIs<Tweezers::MoveToTable>() != nullptr; }));
  // The finger rests where it is (lifting it would drop the body).
  Wait(4.5);
  // The clock runs from the grab, so the frames of the pull count as well. The next second takes
  // it past 5 s.
  EXPECT_FALSE(hand->Owner().ActiveSelf()) << "idle less than 5 s since the grab";
  Wait(1);
  ASSERT_TRUE(hand->Owner().ActiveSelf());
  const Vec3 point = Object("Tray/P1").GetTransform().Position();
  ExpectNear(hand->Position(), point, "over the tray's next point");
  // The tray moves a whole unit, so a hint that followed its point would miss the old place
  // clearly.
  table->GetTransform().SetPosition(table->GetTransform().Position() + Vec3(0, 0, 1));
  Frames(2);
  ExpectNear(hand->Position(), point, "an active hint is not moved again");
}

TEST_F(TweezersTest, TheDipEndsSilentlyWhenTheTweezersGoMidway) {
  StartTweezers();
  ASSERT_TRUE(RunUntil([&] {
    Point(Body("HoleA")->GetTransform().Position());
    return StateIs<Tweezers::Grab>() != nullptr;
  }));
  // A few frames in, the dip is under way but not at the body yet.
  Frames(3);
  Engine::SceneObject::Destroy(&tweezers->GetTweezer()->Owner());
  Frames(60);
  auto* grab = StateIs<Tweezers::Grab>();
  // With its tool gone the dip cannot arrive, so the state stays where it was. The 60 frames in
  // between would touch the destroyed tweezers if the movement still ran.
  ASSERT_NE(grab, nullptr) << "the dip never finished";
  EXPECT_EQ(grab->Progress(), 0);
}

TEST_F(TweezersTest, TheDipAndTheClipEndSilentlyWhenTheOperationGoesMidway) {
  StartTweezers();
  ASSERT_TRUE(RunUntil([&] {
    Point(Body("HoleA")->GetTransform().Position());
    return StateIs<Tweezers::Grab>() != nullptr;
  }));
  // The tool outlives the operation, so it is kept in a Ref and destroyed separately below.
  Engine::Ref<Tweezer> tool(tweezers->GetTweezer());
  // Starts the clip as well, so both a dip and a clip are pending when the operation goes.
  tool->Squize();
  Engine::SceneObject::Destroy(&Object("Tweezers"));
  Frames(60);
  ASSERT_TRUE(tool) << "the instrument is not the operation's child";
  // The tool goes as a second step, and the frames after it would run whatever was still pending
  // on it. There is no check at the end: getting through them is the result.
  Engine::SceneObject::Destroy(&tool->Owner());
  Frames(2);
}

TEST_F(TweezersTest, ASecondSqueezeRestartsTheClip) {
  StartTweezers();
  Tweezer* tool = tweezers->GetTweezer();
  Engine::AnimationState* clip = tool->Owner().GetComponent<Engine::Animation>()->State("TweezersGrip");
  ASSERT_NE(clip, nullptr);
  tool->Squize();
  // The clip has to be well past its start, or a second squeeze that did nothing would look like a
  // restart.
  Frames(6);
  EXPECT_GT(clip->NormalizedTime(), 0.1f);
  tool->Squize();
  EXPECT_EQ(clip->NormalizedTime(), 0) << "back to the start";
  // A speed of 0 is how the clip is held closed. It must stop soon after the half, at which the
  // tweezers are shut.
  ASSERT_TRUE(RunUntil([&] { return clip->Speed() == 0; }, 60));
  EXPECT_GE(clip->NormalizedTime(), 0.5f);
  EXPECT_LT(clip->NormalizedTime(), 0.6f) << "frozen closed, not run on to open";
}

// ---- tweezers stapler ----

class TweezersStaplerTest : public TweezersTest {
 protected:
  // The counter is attached after the start, so a completion inside the start would be missed and
  // show up as a count of 0 later.
  void StartClamps() {
    clamps->Init(spawn, nullptr);
    clamps->StartOperation();
    GiveSoundPlayer(*clamps);
    clamps->onComplete.Add([this](Operation&) { ++clampCompletions; });
  }
  int clampCompletions = 0;
};

TEST_F(TweezersStaplerTest, ClampsGoOnlyOnOpenHoles) {
  // The clamps take their holes from the tweezers operation before them, so its bodies have to be
  // out first.
  StartTweezers();
  RemoveAllBodies();
  ASSERT_EQ(tweezersCompletions, 1);
  StartClamps();
  ASSERT_EQ(clamps->StepsCount(), 3);
  ASSERT_EQ(clamps->WaitingClamps().size(), 3u);
  Engine::Transform& holeB = Object("Patient/HoleB").GetTransform();

  // The decoy's layer 8 is in the clamps' mask (256 = 1 << 8), so the layer alone does not decide;
  // the hit must also be one of the open holes.
  Tap(Object("Patient/Decoy").GetTransform().Position());
  EXPECT_FALSE(clamps->IsClamping()) << "on the mask but no hole: a miss";
  Tap(holeB.Position());
  EXPECT_TRUE(clamps->IsClamping());
  Tap(Object("Patient/HoleA").GetTransform().Position());  // while clamping: only activity
  // The stapler has arrived by now, but the step is not over. Had the tap on hole A counted, a
  // second hole would be closed.
  Wait(0.45);
  EXPECT_EQ(clamps->OpenHoles().size(), 2u) << "only the first tap counts";
  // Arrival switches the hole's collider off, so later taps pass through it.
  EXPECT_FALSE(holeB.Owner().GetComponent<Engine::Collider>()->Enabled());
  EXPECT_EQ(clamps->Progress(), 0) << "progress comes at the end of the step";
  Wait(0.3);
  EXPECT_FALSE(clamps->IsClamping());
  EXPECT_FLOAT_EQ(clamps->Progress(), 1.0f / 3);

  Wait(0.4);  // the stapler is back up
  Tap(holeB.Position());
  EXPECT_FALSE(clamps->IsClamping()) << "a clamped hole cannot be hit again";
  // Another order than the tweezers used; the player may close the holes as they like. 0.8 s cover
  // a whole step.
  for (const char* hole : {"Patient/HoleC", "Patient/HoleA"}) {
    Tap(Object(hole).GetTransform().Position());
    EXPECT_TRUE(clamps->IsClamping()) << hole;
    Wait(0.8);
  }
  EXPECT_EQ(clampCompletions, 1);
  EXPECT_FLOAT_EQ(clamps->Progress(), 1);
  // The recording runs from the start of the test, so the grips of the tweezers are in it as well;
  // 3 of each sound are expected.
  int staples = 0;
  for (const auto& play : runtime->Service<Engine::Audio>().RecordedPlays())
    if (play.Clip &&
        (play.Clip->AssetPath() == "sounds/tweezers-grip.wav" || play.Clip->AssetPath() == "sounds/staple.wav"))
      ++staples;
  EXPECT_EQ(staples, 3 + 3) << "three grips of the tweezers, three staples";
  // Counts the active children of the operation: one visible clamp per hole and nothing else.
  std::vector<Engine::Transform*> shown;
  for (std::size_t i = 0; i < Object("Clamps").GetTransform().ChildCount(); ++i)
    if (Object("Clamps").GetTransform().GetChild(i).Owner().ActiveSelf())
      shown.push_back(&Object("Clamps").GetTransform().GetChild(i));
  EXPECT_EQ(shown.size(), 3u);
}

TEST_F(TweezersStaplerTest, TheHintPointsAtTheFirstWaitingClampAndNeverAtNone) {
  StartTweezers();
  RemoveAllBodies();
  StartClamps();
  Engine::Transform* hand = clamps->Hint()->Hand();
  EXPECT_TRUE(hand->Owner().ActiveSelf()) << "idle since the game began: shown at once";
  ExpectNear(hand->Position(), clamps->WaitingClamps().front()->Position(), "at the first clamp");
  // Hole A belongs to the first clamp, so the hint has to move on to hole B's.
  Tap(Object("Patient/HoleA").GetTransform().Position());
  EXPECT_FALSE(hand->Owner().ActiveSelf());
  Wait(0.3);
  EXPECT_FALSE(hand->Owner().ActiveSelf()) << "not idle long enough";
  // With the 0.3 s before, 0.8 s have passed since the tap, more than the 0.5 s this hint needs.
  Wait(0.5);
  ASSERT_TRUE(hand->Owner().ActiveSelf());
  ExpectNear(hand->Position(), clamps->WaitingClamps().front()->Position(), "the next one in the tweezers' order");
  // The clamp waits 0.1 above its hole, and the hint takes the clamp's position, not the hole's.
  ExpectNear(hand->Position(), Object("Patient/HoleB").GetTransform().Position() + Vec3(0, 0.1f, 0), "above hole B");
  // The last two, then idle with no clamp waiting while the last step ends.
  Tap(Object("Patient/HoleC").GetTransform().Position());
  Wait(0.8);
  Tap(Object("Patient/HoleB").GetTransform().Position());
  // At 0.45 s the last clamp is placed and the list is empty; at 0.6 s the hint would be due while
  // the step is still ending. Taking the first of the empty list there would fail.
  Wait(0.45);
  ASSERT_TRUE(clamps->WaitingClamps().empty());
  Wait(0.15);  // idle past the hint's 0.5 s, the last step not over yet
  ASSERT_TRUE(clamps->IsLogicRunning());
  EXPECT_FALSE(hand->Owner().ActiveSelf()) << "no clamp waiting: no hint";
}

TEST_F(TweezersStaplerTest, WithoutTweezersBeforeItCompletesOnItsFirstLogicFrame) {
  // The missing tweezers operation is logged as an error at the start, so this must stand before
  // it.
  ExpectErrors();
  StartClamps();
  EXPECT_EQ(clampCompletions, 0) << "never inside the start";
  EXPECT_TRUE(log.Contains("no tweezers operation"));
  // With no holes there is nothing to tap, so the operation finishes by itself and the level can
  // go on. Progress is 1 although there are no steps to count.
  Frames(1);
  EXPECT_EQ(clampCompletions, 1);
  EXPECT_EQ(clamps->Progress(), 1);
  EXPECT_EQ(clamps->CurrentInstrument(), nullptr);
}

TEST_F(TweezersStaplerTest, PendingTweensDieWithTheOperation) {
  StartTweezers();
  RemoveAllBodies();
  StartClamps();
  Engine::Ref<Stapler> stapler(clamps->GetStapler());
  ASSERT_TRUE(stapler);
  Tap(Object("Patient/HoleA").GetTransform().Position());
  // The stapler is on its way down when its operation is destroyed.
  Frames(5);
  Engine::SceneObject::Destroy(&Object("Clamps"));
  // One frame passes before the position is taken, so that everything after it has to stand still.
  // The 1.5 s then exceed a whole step with its way back.
  Frames(1);
  const Vec3 at = stapler->GetTransform().Position();
  Wait(1.5);
  ASSERT_TRUE(stapler);
  EXPECT_EQ(stapler->GetTransform().Position(), at) << "neither the move down nor the move up goes on";
  // Arrival would have switched this collider off.
  EXPECT_TRUE(Object("Patient/HoleA").GetComponent<Engine::Collider>()->Enabled()) << "the arrival never came";
}

// ---- the sandbox, played by the scripted player ----

class TweezersSandboxTest : public Engine::Testing::RuntimeTest {
 protected:
  // The project context is requested and its result dropped, so the call is there to have the
  // service up before a scene loads. The types and the scene loader must also be in place by then.
  TweezersSandboxTest() {
    RegisterGameAndEngineTypes();
    runtime->DataDir = dir.Path();
    Engine::InstallSceneLoader(*runtime);
    (void)runtime->Service<Engine::Di::ProjectContext>();
  }
  Engine::Testing::TempDir dir;
};

TEST_F(TweezersSandboxTest, TheScriptedPlayerPullsTheBodiesAndClampsTheHoles) {
  ASSERT_TRUE(runtime->LoadSceneNow("sandbox/TweezersStapler"));
  auto& player = runtime->Service<Autoplay::ScriptedPlayer>();
  std::vector<std::string> lines;
  // Keeps the reports in order: the clamps must complete after the tweezers whose holes they
  // close.
  player.Output = [&](const std::string& line) { lines.push_back(line); };
  int downs = 0;
  UIInput::onPointerDown.Add([&] { ++downs; });
  while (!player.AllDone() && !player.OutOfFrames()) Frames(1);
  ASSERT_TRUE(player.AllDone());
  EXPECT_EQ(lines, (std::vector<std::string>{"completed TweezersOperation 'Foreign Bodies'",
                                             "completed TweezersStaplerOperation 'Hole Clamps'"}));
  // With three holes that is 1 + 3. The tweezers need a single press, as the finger stays down
  // from body to body; lifting it on the way would drop one.
  EXPECT_EQ(downs, 4) << "one press for the tweezers, one tap per hole";
}

}  // namespace

namespace {

// A campaign template and what it has to contain.
struct LevelCase {
  const char* Path;
  // Number of stages its operations manager must hold.
  int Stages;
  // Whether a clamp stapler belongs to the level; its absence is checked just as strictly.
  bool Clamps;
};

class TweezersLevelTest : public Engine::Testing::RuntimeTest, public testing::WithParamInterface<LevelCase> {
 protected:
  // The types must be registered before a template is loaded, since its components are created by
  // type name.
  TweezersLevelTest() { RegisterGameAndEngineTypes(); }
};

// The campaign templates hold together: every operation has its instrument, the tray has a point
// for every body and each body sits in a hole.
TEST_P(TweezersLevelTest, TheTemplateIsComplete) {
  const LevelCase c = GetParam();
  auto prefab = runtime->Service<Engine::AssetCache>().Load<Engine::Prefab>(c.Path);
  ASSERT_NE(prefab, nullptr);
  Engine::SceneObject* level = Engine::Instantiate(*prefab, ActiveScene());
  ASSERT_NE(level, nullptr);
  auto* manager = level->GetComponent<OperationsManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->StageCount(), c.Stages);
  std::vector<Operation*> operations;
  Engine::SceneManager::FindAll(operations, true);
  ASSERT_FALSE(operations.empty());
  for (Operation* operation : operations) {
    // Checked before the item is read through it, and fatal, so a missing target ends the test
    // instead of crashing it.
    ASSERT_NE(operation->Target(), nullptr) << operation->Owner().Name();
    EXPECT_NE(operation->Target()->Item(), nullptr) << operation->Owner().Name();
  }
  auto* tweezers = Engine::SceneManager::FindFirst<TweezersOperation>(true);
  ASSERT_NE(tweezers, nullptr);
  // Init gathers the holes from the bodies, so the counts below have no meaning before it. The
  // operation does not have to be started for that.
  tweezers->Init(manager->SpawnPoint(), manager);
  ASSERT_GT(tweezers->TargetsLeft(), 0u);
  ASSERT_NE(tweezers->Table(), nullptr);
  // A body without a point of its own would be laid at the world origin, since an empty tray
  // answers with that.
  EXPECT_GE(tweezers->Table()->PointsLeft(), tweezers->TargetsLeft());
  for (const auto& hole : tweezers->Targets()) EXPECT_TRUE(hole) << "a body without its hole";
  EXPECT_EQ(Engine::SceneManager::FindFirst<TweezersStaplerOperation>(true) != nullptr, c.Clamps);
}

INSTANTIATE_TEST_SUITE_P(Campaign, TweezersLevelTest,
                         testing::Values(LevelCase{"levels/Tweezers01.json", 1, false},
                                         LevelCase{"levels/Tweezers02.json", 3, true}));

}  // namespace
