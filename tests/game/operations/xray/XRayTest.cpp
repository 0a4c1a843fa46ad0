/*
 * Drives the X-ray scan over a small JSON scene with two active spots, a third inactive one and
 * two films. The fixture loads the scene and gives the operation a window manager that records its
 * calls. A test then calls Start, moves the tablet with Over, feeds it reading time with Scan and
 * lets the runtime update with Frames. Reading time adds up in the spots, while completion is
 * checked after a frame, so the order of Scan and Frames matters. The test of polygon clipping
 * stands apart and needs no scene.
 */
#include "engine/audio/Audio.h"
#include "engine/authoring/AssetCache.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldBuilder.h"
#include "game/GameTypes.h"
#include "game/operations/xray/XRayFilm.h"
#include "game/operations/xray/XRayOperation.h"
#include "game/operations/xray/XRaySpot.h"
#include "game/operations/xray/XRayTablet.h"
#include "tests/common/OperationScene.h"
#include "tests/common/TestRuntime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Engine::Vec3;

// Spots A and B on layer 9 two units apart, a third spot C inactive; a film of bones laid over
// everything and a second film that spot A hides.
constexpr const char* SCENE = R"({
  "objects": [
    {"id": "camera", "name": "Camera", "tag": "MainCamera",
     "transform": {"position": [0, 10, 0], "rotation": [90, 0, 0]},
     "components": [{"type": "Camera", "_orthographic": true, "_orthographicSize": 5}]},
    {"id": "table", "name": "Table", "components": [{"type": "BoxCollider", "_size": [10, 0.2, 10], "_center": [0, -0.2, 0]}]},
    {"id": "spawn", "name": "Spawn", "transform": {"position": [3, 0.3, -3]}},
    {"id": "scan", "name": "Scan",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/lens-1.item.json", "items/xray-tablet.instrument.json"]},
       {"type": "XRayOperation", "_timeToCompleteTarget": 1, "_tutorialWindow": "windows/Tutorial.window.json",
        "_hand": "#hand", "_inactivityDuration": 0.5, "_handSpeed": 1}]},
    {"id": "hand", "name": "Hand", "parent": "scan"},
    {"id": "a", "name": "A", "parent": "scan", "layer": 9, "transform": {"position": [-1, 0, 0]},
     "components": [{"type": "BoxCollider", "_size": [0.6, 0.1, 0.6]}, {"type": "XRaySpot"}]},
    {"id": "a-art", "name": "Art", "parent": "a", "components": [{"type": "SpriteRenderer", "_sprite": "art/xray/spot.svg"}]},
    {"id": "b", "name": "B", "parent": "scan", "layer": 9, "transform": {"position": [1, 0, 0]},
     "components": [{"type": "BoxCollider", "_size": [0.6, 0.1, 0.6]}, {"type": "XRaySpot"}]},
    {"id": "b-art", "name": "Art", "parent": "b", "components": [{"type": "SpriteRenderer", "_sprite": "art/xray/spot.svg"}]},
    {"id": "bones", "name": "Bones", "parent": "scan", "transform": {"rotation": [90, 0, 0]},
     "components": [{"type": "XRayFilm", "_sprite": "art/patient/body.svg", "_sortingOrder": 11}]},
    {"id": "a-film", "name": "Film", "parent": "a", "transform": {"rotation": [90, 0, 0]},
     "components": [{"type": "XRayFilm", "_sprite": "art/xray/spot.svg"}]},
    {"id": "sound", "name": "Sound", "components": [{"type": "AudioSource"}, {"type": "AudioManager", "_source": "#sound:AudioSource"}]},
    {"id": "c", "name": "C", "parent": "scan", "layer": 9, "active": false, "transform": {"position": [0, 0, 2]},
     "components": [{"type": "BoxCollider", "_size": [0.6, 0.1, 0.6]}, {"type": "XRaySpot"}]},
    {"id": "empty", "name": "Empty",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/lens-1.item.json", "items/xray-tablet.instrument.json"]},
       {"type": "XRayOperation"}]}
  ]
})";

// Keeps the open and close requests as text so that a test can compare the whole sequence at once.
// The remaining calls do nothing, and no current window is ever reported.
class FakeWindows : public DarirUreDuvideder::UserInterfaceManager::IWindowsManager {
 public:
  using WindowData = DarirUreDuvideder::UserInterfaceManager::WindowData;
  DarirUreDuvideder::UserInterfaceManager::Window* CurrentWindow() const override { return nullptr; }
  void Setup(Engine::Di::Container&, Engine::Ref<Engine::Ui::Canvas>) override {}
  void OpenWindow(const std::shared_ptr<WindowData>&, bool closeLast) override {
    // The flag becomes part of the text, so a test that expects plain "open" also checks that the
    // operation did not ask for the previous window to be closed.
    Calls.push_back(closeLast ? "open closing" : "open");
  }
  void OpenPreviousWindow(bool) override {}
  void CloseWindow(const std::shared_ptr<WindowData>&) override { Calls.emplace_back("close"); }
  void CloseCurrentWindow() override {}
  // In order of arrival and not cleared by any test, so an expectation covers everything since the
  // fixture was built.
  std::vector<std::string> Calls;
};

// The raw pointers lead into the loaded scene, which owns the components; the fixture only looks
// them up.
class XRayTest : public GameTesting::OperationSceneTest {
 protected:
  // The window manager is handed over before any test calls Start, because the tutorial is opened
  // during the start. The operation on "Empty" is given none.
  XRayTest() {
    LoadScene(SCENE, "xray-test");
    scan = ActiveScene().Find("Scan")->GetComponent<XRayOperation>();
    a = ActiveScene().Find("Scan/A")->GetComponent<XRaySpot>();
    b = ActiveScene().Find("Scan/B")->GetComponent<XRaySpot>();
    windows = std::make_shared<FakeWindows>();
    scan->Construct(windows);
  }

  // Subscribes after StartOperation on purpose: a completion raised inside the start would be
  // missed here and leave the count at 0, which a later test relies on.
  void Start(XRayOperation& op) {
    op.Init(spawn, nullptr);
    op.StartOperation();
    op.onComplete.Add([this](Operation&) { ++completions; });
  }
  // Call it after Start, when the operation has an instrument in hand. The cast also checks that
  // this instrument is the tablet.
  XRayTablet& Tablet() {
    auto* tablet = dynamic_cast<XRayTablet*>(scan->CurrentInstrument());
    EXPECT_NE(tablet, nullptr);
    return *tablet;
  }
  // Puts the tablet over a world point (x, z) at its own height.
  void Over(float x, float z) {
    Engine::Transform& t = Tablet().GetTransform();
    t.SetPosition({x, t.Position().y, z});
    // The controller's target is set to the same point as the tablet, so a following frame finds
    // no distance left to move it away from where the test put it.
    scan->TargetPositionController->SetValue(t.Position());
  }
  // Physics steps of 1/60 s read by hand, so the times are exact.
  void Scan(int steps) {
    // With the scene's _timeToCompleteTarget of 1, sixty steps fill one spot, give or take float
    // rounding; tests that need a spot surely read use 61.
    for (int i = 0; i < steps; ++i) Tablet().Scan(1.0f / 60);
  }
  bool Shown(Engine::SceneObject* o) { return o != nullptr && o->ActiveSelf(); }

  XRayOperation* scan = nullptr;
  XRaySpot* a = nullptr;
  XRaySpot* b = nullptr;
  std::shared_ptr<FakeWindows> windows;
  // Completion events seen since Start, so a test can tell a single completion from none or from a
  // repeated one.
  int completions = 0;
};

TEST_F(XRayTest, SpotsAreReadOneByOneUnderTheTabletAndKeepWhatTheyReceived) {
  Start(*scan);
  ASSERT_EQ(scan->TargetCount(), 2) << "the inactive spot is not collected";
  // The spot takes its reading time from the operation's _timeToCompleteTarget, not from a value
  // of its own in the scene.
  EXPECT_FLOAT_EQ(a->CompleteDuration(), 1.0f);
  EXPECT_EQ(windows->Calls, std::vector<std::string>{"open"});

  Over(-1, 0);
  // 30 steps of 1/60 s are half of the 1 s needed. The operation reports the mean of its two
  // spots: (0.5 + 0) / 2 = 0.25.
  Scan(30);
  EXPECT_NEAR(a->Progress(), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(b->Progress(), 0.0f) << "only the spot under the tablet";
  EXPECT_NEAR(scan->Progress(), 0.25f, 1e-4f);

  Over(1, 0);  // slid off A at half its time
  Scan(60);
  EXPECT_NEAR(b->Progress(), 1.0f, 1e-4f);
  EXPECT_NEAR(a->Progress(), 0.5f, 1e-4f) << "A keeps what it received";
  EXPECT_NEAR(scan->Progress(), 0.75f, 1e-4f);
  // Without the clamp B would stand at 1.5 here, and the mean with A's 0.5 would reach 1.0
  // although A is only half read.
  Scan(30);
  EXPECT_FLOAT_EQ(b->Progress(), 1.0f) << "clamped at its time";
  Frames(1);
  EXPECT_EQ(completions, 0);

  Over(-1, 0);  // back on A: resumes from half
  // 30 earlier steps and 29 now make 59 of 60, just short of the full time.
  Scan(29);
  EXPECT_LT(a->Progress(), 1.0f);
  EXPECT_EQ(completions, 0);
  Scan(2);  // the time is summed in 1/60 s steps: one more makes up for the rounding
  EXPECT_FLOAT_EQ(a->Progress(), 1.0f);
  Frames(1);
  EXPECT_EQ(completions, 1) << "the first frame with every spot read";
  EXPECT_FLOAT_EQ(scan->Progress(), 1.0f);
}

// The rows run in order on one scan, so each row builds on the reading time left by the rows
// before it.
TEST_F(XRayTest, TheRingShowsOverASpotAndTheCheckOnlyOverAReadOne) {
  Start(*scan);
  XRayTablet& tablet = Tablet();
  ASSERT_NE(tablet.ProgressObject(), nullptr);
  ASSERT_NE(tablet.CheckMark(), nullptr);
  ASSERT_NE(tablet.ProgressImage(), nullptr);
  struct Case {
    const char* Where;
    float X;
    int Steps;
    bool Ring;
    bool Check;
    // Expected even where the ring is hidden: leaving a spot hides the ring but keeps its last
    // fill, so "off again" still expects B's 0.25.
    float Fill;
  };
  // B gets 15 steps (0.25), then 46 more, 61 in all, which fills it with one step to spare for
  // rounding. A keeps its 30 steps through all this, so one more gives 31/60.
  const Case cases[] = {
      {"off every spot", 0, 1, false, false, 0},        {"over A, part read", -1, 30, true, false, 0.5f},
      {"over B, part read", 1, 15, true, false, 0.25f}, {"off again", 0, 1, false, false, 0.25f},
      {"over B, read", 1, 46, true, true, 1},           {"back over A, part read", -1, 1, true, false, 31.0f / 60},
  };
  for (const Case& c : cases) {
    Over(c.X, 0);
    Scan(c.Steps);
    EXPECT_EQ(Shown(tablet.ProgressObject()), c.Ring) << c.Where;
    EXPECT_EQ(Shown(tablet.CheckMark()), c.Check) << c.Where;
    EXPECT_NEAR(tablet.ProgressImage()->FillAmount(), c.Fill, 1e-4f) << c.Where;
  }
}

// What a spot hides cannot be seen with the naked eye: it shows only while the tablet is over it.
// Meanwhile the tablet hums, higher as the reading goes on, and pings once when the spot is read.
TEST_F(XRayTest, ASpotShowsWhatItHidesOnlyUnderTheTabletWhichHumsHigherAndPingsWhenRead) {
  Start(*scan);
  // The sound player goes to the tablet itself, so this has to wait until Start has brought the
  // tablet out.
  Tablet().SetSoundPlayer(ActiveScene().Find("Sound")->GetComponent<AudioManager>());
  Engine::SceneObject& artA = *ActiveScene().Find("Scan/A/Art");
  Engine::SceneObject& artB = *ActiveScene().Find("Scan/B/Art");
  Frames(1);
  EXPECT_FALSE(artA.ActiveSelf());
  EXPECT_FALSE(artB.ActiveSelf());
  struct Case {
    const char* Where;
    float X;
    bool ShowsA, ShowsB;
  };
  // The last row moves from B to A with no stop between, so one step has to hide B's art and show
  // A's.
  const Case cases[] = {{"over A", -1, true, false},
                        {"between", 0, false, false},
                        {"over B", 1, false, true},
                        {"straight from B to A", -1, true, false}};
  for (const Case& c : cases) {
    Over(c.X, 0);
    Scan(1);
    EXPECT_EQ(artA.ActiveSelf(), c.ShowsA) << c.Where;
    EXPECT_EQ(artB.ActiveSelf(), c.ShowsB) << c.Where;
  }

  auto& audio = runtime->Service<Engine::Audio>();
  // The steps over A and B in the table above may have made sounds too; they must not count
  // towards the hums and pings below.
  audio.ClearRecordedPlays();
  Over(1, 0);
  for (int i = 0; i < 70; ++i) {  // B read in 60 steps; the last ten read nothing more
    Scan(1);
    Frames(1);
  }
  // Starts at 0 so that the first hum passes. Equal pitches are allowed as well, since a spot that
  // is already read can raise the pitch no further.
  float lastHum = 0;
  int hums = 0, pings = 0;
  for (const auto& play : audio.RecordedPlays()) {
    if (play.Clip->AssetPath() == "sounds/xray-hum.wav") {
      EXPECT_GE(play.Pitch, lastHum) << "the hum only rises";
      lastHum = play.Pitch;
      ++hums;
    }
    if (play.Clip->AssetPath() == "sounds/xray-ping.wav") ++pings;
  }
  EXPECT_GE(hums, 3);
  EXPECT_GT(lastHum, 1.5f);
  EXPECT_EQ(pings, 1);
}

// Shoelace formula: the cross products of neighbouring corners add up to twice the signed area.
// The sign depends on the winding, so it is dropped. For a unit square at the origin the terms are
// 0, 1, 1, 0, giving 2 / 2 = 1. With no points the loop does not run, so the modulo never sees a
// zero count.
double Area(const XRayFilm::Polygon& poly) {
  double twice = 0;
  for (int i = 0; i < poly.Count; ++i) {
    const Engine::Vec2 p = poly.Points[static_cast<std::size_t>(i)];
    const Engine::Vec2 q = poly.Points[static_cast<std::size_t>((i + 1) % poly.Count)];
    twice += static_cast<double>(p.x) * q.y - static_cast<double>(p.y) * q.x;
  }
  return std::abs(twice) / 2;
}

TEST(XRayFilmClip, ThePictureIsCutToTheWindowWhicheverWayItIsWound) {
  using W = std::array<Engine::Vec2, 4>;
  // Corners go counter-clockwise with y pointing up; reversed gives the same square clockwise.
  const auto square = [](float x0, float y0, float x1, float y1) {
    return W{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
  };
  const auto reversed = [](W w) { return W{w[3], w[2], w[1], w[0]}; };
  // Expected areas come from the overlap with the 4 by 2 picture. The corner window covers x 1.5
  // to 2 and y 0.5 to 1, so 0.5 * 0.5 = 0.25. The turned square has an area of 4.5 and loses a tip
  // of 0.25 above y = 1 and another below y = -1, which leaves 4.0.
  struct Case {
    const char* What;
    W Window;
    double Area;
  };
  // The picture spans (-2, -1) to (2, 1).
  const Case cases[] = {
      {"window inside the picture", square(-0.5f, -0.5f, 0.5f, 0.5f), 1},
      {"the same wound the other way", reversed(square(-0.5f, -0.5f, 0.5f, 0.5f)), 1},
      {"over a corner", square(1.5f, 0.5f, 3, 3), 0.25},
      {"over an edge", square(-0.5f, 0, 0.5f, 4), 1},
      {"larger than the picture", square(-9, -9, 9, 9), 8},
      {"beside it", square(3, 3, 4, 4), 0},
      {"a turned square over the middle", W{{{0, -1.5f}, {1.5f, 0}, {0, 1.5f}, {-1.5f, 0}}}, 4.0},
      {"no area", W{{{0, 0}, {1, 1}, {2, 2}, {3, 3}}}, 0},
  };
  for (const Case& c : cases) {
    const XRayFilm::Polygon poly = XRayFilm::ClipRectangle({-2, -1}, {2, 1}, c.Window);
    EXPECT_NEAR(Area(poly), c.Area, 1e-4) << c.What;
    // Nothing visible must mean no points at all; a flat polygon would also have zero area but
    // still hold corners to draw.
    if (c.Area == 0) {
      EXPECT_EQ(poly.Count, 0) << c.What;
    }
    // The area alone would not notice a polygon of the right size in the wrong place, so each
    // corner is held to the picture's bounds with a little room for rounding.
    for (int i = 0; i < poly.Count; ++i) {
      const Engine::Vec2 p = poly.Points[static_cast<std::size_t>(i)];
      EXPECT_TRUE(p.x >= -2.0001f && p.x <= 2.0001f && p.y >= -1.0001f && p.y <= 1.0001f) << c.What;
    }
  }
}

// The films are seen only through the tablet's screen while the tablet is out: before it, every
// triangle of the bones lies within the screen's place on the window, and after the scan nothing.
TEST_F(XRayTest, TheBonesShowOnlyThroughTheTabletsScreenWhileItIsOut) {
  auto* bones = ActiveScene().Find("Scan/Bones")->GetComponent<XRayFilm>();
  auto* hidden = ActiveScene().Find("Scan/A/Film")->GetComponent<XRayFilm>();
  const Engine::Camera* camera = Engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  Engine::WorldBuilder builder;
  // The window pixels the film draws, as (min x, min y, max x, max y); nothing drawn is empty.
  const auto drawn = [&](XRayFilm& film) -> std::optional<Engine::Vec4> {
    const Engine::Transform& eye = camera->GetTransform();
    // The builder is begun anew for each film, so vertices of an earlier call do not widen the
    // box.
    builder.Begin(camera->ViewProjection(), camera->ScreenSize(), eye.Position(), eye.Rotation());
    film.BuildGeometry(builder);
    if (builder.Vertices().empty()) return std::nullopt;
    // Starts inside out, so the first vertex sets all four sides.
    Engine::Vec4 box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Engine::DrawVertex& v : builder.Vertices())
      box = {std::min(box.x, v.Position.x), std::min(box.y, v.Position.y), std::max(box.z, v.Position.x),
             std::max(box.w, v.Position.y)};
    return box;
  };
  EXPECT_FALSE(drawn(*bones)) << "no tablet, no bones";
  Start(*scan);
  ASSERT_EQ(scan->FilmCount(), 2) << "the film of a hidden spot counts too";
  struct Case {
    const char* Where;
    float X, Z;
  };
  for (const Case& c : {Case{"over the middle", 0, 0}, Case{"over spot A", -1, 0}, Case{"lower right", 1.5f, -2}}) {
    Over(c.X, c.Z);
    Frames(1);
    // The step over spot A is what brings its hidden film out; at the other two places the same
    // step has to leave it hidden.
    Scan(1);
    const XRayWindow screen = Tablet().ScreenWindow();
    // The screen's corners are projected with the same camera, so both boxes are in window pixels
    // and may differ by half a pixel. They can match only where the bones reach past the screen on
    // every side; where the picture ended under the tablet, the drawn box would be smaller.
    Engine::Vec4 want{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Vec3& corner : screen.Corners) {
      const Vec3 p = camera->WorldToScreenPoint(corner);
      want = {std::min(want.x, p.x), std::min(want.y, p.y), std::max(want.z, p.x), std::max(want.w, p.y)};
    }
    const auto got = drawn(*bones);
    ASSERT_TRUE(got) << c.Where;
    EXPECT_NEAR(got->x, want.x, 0.5f) << c.Where;
    EXPECT_NEAR(got->y, want.y, 0.5f) << c.Where;
    EXPECT_NEAR(got->z, want.z, 0.5f) << c.Where;
    EXPECT_NEAR(got->w, want.w, 0.5f) << c.Where;
    const bool overA = c.X == -1;
    EXPECT_EQ(hidden->Owner().ActiveInHierarchy(), overA) << c.Where << ": what A hides shows only over it";
    if (overA) {
      EXPECT_TRUE(drawn(*hidden)) << c.Where;
    }
  }
  Over(1.5f, 0.5f);  // over B's edge only: A's film is cut off entirely though still looking
  Frames(1);
  // BuildGeometry is called directly, whether or not the film's object is active, so this checks
  // the cutting to the screen itself.
  EXPECT_FALSE(drawn(*hidden));

  Over(-1, 0);
  // 61 steps over each spot finish both readings whatever they already had; the frame after them
  // lets the operation complete.
  Scan(61);
  Over(1, 0);
  Scan(61);
  Frames(1);
  ASSERT_EQ(completions, 1);
  EXPECT_FALSE(bones->Looking());
  EXPECT_FALSE(drawn(*bones)) << "the bones go with the scan";
}

// The pointer goes down before Start, so the tutorial opens under a finger that is already
// pressed. A release and a second press are needed before "close" may appear.
TEST_F(XRayTest, TheTutorialClosesOnceOnANewPressAnywhereAfterItCouldBeRead) {
  auto& pointer = runtime->Service<Engine::PointerInput>();
  pointer.PointerDown(0, {5, 5});  // the finger that pressed the target button, still down
  Frames(1);
  Start(*scan);
  Frames(60);
  EXPECT_EQ(windows->Calls, std::vector<std::string>{"open"}) << "a finger held since the start never closes it";
  pointer.PointerUp(0, {5, 5});
  Frames(1);
  pointer.PointerDown(0, {5, 5});  // a corner of the screen, far from the patient
  Frames(1);
  EXPECT_EQ(windows->Calls, (std::vector<std::string>{"open", "close"}));
  EXPECT_TRUE(scan->TutorialShown());
  pointer.PointerUp(0, {5, 5});
  Frames(1);
  // A press after the tutorial has closed must not ask for it to be closed again.
  pointer.PointerDown(0, {20, 20});
  Frames(2);
  EXPECT_EQ(windows->Calls.size(), 2u);
}

TEST_F(XRayTest, NothingCompletesInsideItsStartEvenWithoutSpots) {
  ExpectErrors();
  auto* empty = ActiveScene().Find("Empty")->GetComponent<XRayOperation>();
  Start(*empty);
  EXPECT_EQ(completions, 0) << "the manager subscribes after the start";
  EXPECT_TRUE(log.ContainsError("has no spot"));
  EXPECT_TRUE(log.Contains("has no film")) << "nor anything for its screen to show";
  EXPECT_FLOAT_EQ(empty->Progress(), 1.0f) << "no division by zero";
  Frames(1);
  // This tells a delayed completion from a missed one: had the operation completed inside its
  // start, before the subscription, the count would stay at 0 here too.
  EXPECT_EQ(completions, 1) << "the next frame";
}

TEST_F(XRayTest, TheHintSlidesFromTheTabletToTheNextSpotToRead) {
  Engine::SceneObject& hand = *ActiveScene().Find("Scan/Hand");
  EXPECT_FALSE(hand.ActiveSelf()) << "hidden from the load on";
  // Ten frames of 0.1 s make 1 s of idling, longer than the scene's _inactivityDuration of 0.5, so
  // the hint is due as soon as the operation starts.
  runtime->HeadlessFrameTime = 0.1;
  Frames(10);
  Start(*scan);
  ASSERT_TRUE(hand.ActiveSelf()) << "idle since the game began";
  const auto distanceTo = [&hand](const Vec3& p) { return glm::length(hand.GetTransform().Position() - p); };
  // Looks before it runs each frame, so a hand already at the point passes without waiting. It
  // gives up after 40 frames, which is 4 s of game time, and the time it uses up also passes for
  // the rest of the test.
  const auto reaches = [&](const Vec3& p) {
    for (int i = 0; i < 40; ++i) {
      if (distanceTo(p) < 0.01f) return true;
      Frames(1);
    }
    return false;
  };
  EXPECT_LT(distanceTo(Tablet().GetTransform().Position()), 0.6f) << "it sets out from the tablet";
  EXPECT_TRUE(reaches(a->GetTransform().Position())) << "and slides to the first spot to read";

  Over(-1, 0);
  Scan(61);
  ASSERT_FLOAT_EQ(a->Progress(), 1.0f);
  EXPECT_TRUE(reaches(b->GetTransform().Position())) << "then to the next one";

  Over(1, 0);
  Scan(61);
  Frames(1);
  ASSERT_EQ(completions, 1);
  EXPECT_FALSE(hand.ActiveSelf()) << "no hint once everything is read";
}

}  // namespace
