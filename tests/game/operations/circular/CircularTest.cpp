/*
 * Drives CircularMovementOperation through a small JSON scene and checks that drags add up to a
 * distance, that reaching the needed distance starts the defibrillator's shock, and that the end
 * of the shock completes the operation. The fixture loads the scene; Start() runs Init, then
 * StartOperation, then attaches the handler that counts completions. Input comes as Drag() calls
 * with a direction and a length, as a finger moved through PointerInput, or from a scripted
 * routine. Time advances by Frames(), so a wait is a frame count times HeadlessFrameTime.
 */
#include "engine/authoring/AssetCache.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "engine/sdk/Haptics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/autoplay/CircularRoutine.h"
#include "game/operations/circular/CircularMovementOperation.h"
#include "game/operations/heart/Defibrillator.h"
#include "game/operations/heart/HeartView.h"
#include "game/save/GameSaver.h"
#include "game/ui/windows/Window.h"
#include "tests/common/InlineScene.h"
#include "tests/common/OperationScene.h"
#include "tests/common/RoutineDriver.h"
#include "tests/common/TestRuntime.h"
#include "tests/game/operations/heart/HeartMonitorScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Engine::Vec3;

// Rub, Wrong, Eager and Watched are separate operations sharing one rubbing point, which differs
// from Spawn so a test can tell where the instrument was made. Only Eager lacks "enabled": false,
// so it is live before its start. The monitor objects are spliced in after Watched, whose trailing
// comma the JSON needs.
const std::string SCENE = std::string(R"({
  "objects": [
    {"id": "camera", "name": "Camera", "tag": "MainCamera",
     "transform": {"position": [0, 10, 0], "rotation": [90, 0, 0]},
     "components": [{"type": "Camera", "_orthographic": true, "_orthographicSize": 5}]},
    {"id": "spawn", "name": "Spawn", "transform": {"position": [2, 0.3, -3]}},
    {"id": "patient", "name": "Patient", "components": [{"type": "BoxCollider", "_size": [20, 0.2, 20], "_center": [0, -0.1, 0]}]},
    {"id": "rub", "name": "Rub",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/paddle-1.item.json", "items/defibrillator.instrument.json"]},
       {"type": "CircularMovementOperation", "enabled": false, "_initPosition": "#point", "_maxDistance": 1,
        "_needDistance": 100, "_hand": "#hand", "_inactivityDuration": 2, "_plate": "#plate", "_plateTween": "#plate:MoveTween"}]},
    {"id": "point", "name": "Point", "parent": "rub", "transform": {"position": [0.5, 0.3, -0.5]}},
    {"id": "hand", "name": "Hand", "parent": "rub", "active": false},
    {"id": "plate", "name": "Plate", "parent": "rub", "active": false,
     "components": [{"type": "MoveTween", "_startPosition": [5, 0, 0], "_endPosition": [0, 0, 0], "_duration": 0.3,
                     "_overrideValueOnAwake": false}]},
    {"id": "wrong", "name": "Wrong",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/scanner.instrument.json"]},
       {"type": "CircularMovementOperation", "enabled": false, "_initPosition": "#point", "_needDistance": 10}]},
    {"id": "eager", "name": "Eager",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/defibrillator.instrument.json"]},
       {"type": "CircularMovementOperation", "_initPosition": "#point", "_hand": "#eager-hand", "_inactivityDuration": 1}]},
    {"id": "eager-hand", "name": "Hand", "parent": "eager", "active": false},
    {"id": "watched", "name": "Watched",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/defibrillator.instrument.json"]},
       {"type": "CircularMovementOperation", "enabled": false, "_initPosition": "#point", "_needDistance": 10,
        "_heartView": "windows/HeartMonitor.window.json"}]},
)") + GameTesting::HEART_MONITOR_OBJECTS +
                          R"(
  ]
})";

using DarirUreDuvideder::UserInterfaceManager::IWindowsManager;
using DarirUreDuvideder::UserInterfaceManager::Window;
using DarirUreDuvideder::UserInterfaceManager::WindowData;

// Shows and hides the scene's monitor window and records the requests.
class RecordingWindows : public IWindowsManager {
 public:
  // Not owned, and must be set before the operation starts: opening and closing both dereference
  // it.
  Window* Shown = nullptr;
  std::vector<std::string> Calls;

  [[nodiscard]] Window* CurrentWindow() const override { return Shown; }
  void Setup(Engine::Di::Container&, Engine::Ref<Engine::Ui::Canvas>) override {}
  // The data is ignored: whatever is asked for, the window in Shown appears. The flag is kept in
  // the recorded text, so a plain "open" proves that no closing was requested.
  void OpenWindow(const std::shared_ptr<WindowData>&, bool closeLastWindow) override {
    Calls.push_back(closeLastWindow ? "open closing" : "open");
    Shown->Owner().SetActive(true);
  }
  void OpenPreviousWindow(bool) override {}
  void CloseWindow(const std::shared_ptr<WindowData>&) override {
    Calls.emplace_back("close");
    Shown->Owner().SetActive(false);
  }
  void CloseCurrentWindow() override {}
};

class CircularTest : public GameTesting::OperationSceneTest {
 protected:
  // The data directory is set before the saver is touched, so saves go to the temporary directory.
  // Haptics are switched on because the first test counts the recorded pulses.
  CircularTest() {
    runtime->DataDir = dir.Path();
    LoadScene(SCENE.c_str(), "circular-test");
    GameSaver::Of(*runtime).Save().Settings.HapticsOn = true;
    rub = Object("Rub").GetComponent<CircularMovementOperation>();
  }

  // The handler is attached after StartOperation, so a completion raised inside the start would
  // not be counted. Each call adds one more handler, which matters when one operation is started
  // repeatedly.
  void Start(CircularMovementOperation& op) {
    op.Init(&Object("Spawn").GetTransform(), nullptr);
    op.StartOperation();
    op.onComplete.Add([this](Operation&) { ++completions; });
  }

  Engine::Testing::TempDir dir;
  CircularMovementOperation* rub = nullptr;
  int completions = 0;
};

// Three drags of 30 give 90 of 100, progress 0.9, and no shock; the fourth gives 120, progress
// 1.2, and starts it. From there frames last 0.01 s, so the checks fall at 0.4 s (plate gone, not
// fired), 0.6 s (fired, not complete) and at most 1.2 s (complete).
TEST_F(CircularTest, RubbingEndsOnTheStepThatReachesTheDistanceThenTheShockCompletesIt) {
  Start(*rub);
  EXPECT_TRUE(rub->Enabled());
  EXPECT_TRUE(Object("Rub/Plate").ActiveSelf());
  Defibrillator* def = rub->CurrentDefibrillator();
  ASSERT_NE(def, nullptr);
  const Vec3 created = def->GetTransform().Position();
  EXPECT_NEAR(created.x, 0.5f, 1e-5f) << "made at the rubbing point, not the spawn point";
  EXPECT_NEAR(created.z, -0.5f, 1e-5f);

  const InputType directions[] = {InputType::Up, InputType::Left, InputType::DownRight};
  for (InputType d : directions) {
    Drag(d, 30);
    EXPECT_FALSE(rub->IsShocking());
  }
  EXPECT_FLOAT_EQ(rub->Progress(), 0.9f);
  Drag(InputType::Right, 30);
  EXPECT_TRUE(rub->IsShocking());
  EXPECT_FLOAT_EQ(rub->Progress(), 1.2f) << "may pass 1 on the completing step";
  Drag(InputType::Up, 30);
  EXPECT_FLOAT_EQ(rub->Traveled(), 120) << "drags after the rubbing do not count";

  runtime->HeadlessFrameTime = 0.01;
  Frames(40);  // the plate has played back and hidden; the shock is still charging
  EXPECT_FALSE(Object("Rub/Plate").ActiveSelf());
  EXPECT_FALSE(def->HasFired());
  EXPECT_EQ(completions, 0);
  Frames(20);
  EXPECT_TRUE(def->HasFired());
  EXPECT_EQ(completions, 0);
  // Stops on the completing frame, so the checks below see the state right at completion; the
  // 60-frame limit turns a shock that never ends into a failed check and not a hang.
  for (int i = 0; i < 60 && completions == 0; ++i) Frames(1);
  EXPECT_EQ(completions, 1) << "completes when the shock ends, about a second after the last drag";
  EXPECT_FALSE(rub->Enabled());
  EXPECT_EQ(rub->CurrentInstrument(), nullptr);
  int pulses = 0;
  for (const auto& play : runtime->Service<Engine::Sdk::Haptics>().Recorded())
    if (play.Pattern == Engine::Sdk::HapticPattern::LightImpact) ++pulses;
  EXPECT_EQ(pulses, 10);
  Drag(InputType::Up, 500);
  Frames(5);
  EXPECT_EQ(completions, 1);
}

// The total must be of step lengths, not of net movement, which is zero for a closed loop. One
// chord is 2 * 10 * sin(pi / 64), about 0.981, and 64 of them make 62.81 against a circumference
// of 62.83, well inside the 1 % allowed. Even with the extra 10 this stays under Rub's 100, so no
// shock cuts the counting short.
TEST_F(CircularTest, AFullLoopOfSmallStepsAddsUpToItsPerimeterInEveryDirection) {
  Start(*rub);
  // Drag steps along a circle of 10 px radius, 64 chords: every diagonal class occurs.
  constexpr int STEPS = 64;
  constexpr float RADIUS = 10;
  const float pi = std::acos(-1.0f);
  float sum = 0;
  std::vector<bool> seen(8, false);
  for (int i = 0; i < STEPS; ++i) {
    const float a0 = 2 * pi * static_cast<float>(i) / STEPS;
    const float a1 = 2 * pi * static_cast<float>(i + 1) / STEPS;
    const Engine::Vec2 delta = Engine::Vec2(std::cos(a1) - std::cos(a0), std::sin(a1) - std::sin(a0)) * RADIUS;
    const InputType type = UIInput::GetInputType(delta);
    seen[static_cast<int>(type)] = true;
    Drag(type, glm::length(delta));
    sum += glm::length(delta);
  }
  EXPECT_NEAR(rub->Traveled(), sum, 1e-3f);
  EXPECT_NEAR(rub->Traveled(), 2 * pi * RADIUS, 0.01f * 2 * pi * RADIUS);
  for (InputType d : {InputType::UpRight, InputType::DownRight, InputType::DownLeft, InputType::UpLeft})
    EXPECT_TRUE(seen[static_cast<int>(d)]) << static_cast<int>(d);
  // A straight back-and-forth counts the same.
  const float loop = rub->Traveled();
  for (InputType d : {InputType::Right, InputType::Left, InputType::Up, InputType::Down}) Drag(d, 2.5f);
  EXPECT_NEAR(rub->Traveled(), loop + 10, 1e-3f);
  EXPECT_FALSE(rub->IsShocking());
}

// The same rub on windows of every size: a finger circling a small share of the screen around
// its centre, slowly, then a few quick strokes past the step cap, each frame the same share of the
// screen on every window. It goes as far everywhere as on the window the game was tuned at, where
// a drag unit is a window pixel.
TEST_F(CircularTest, TheSameRubGoesAsFarOnWindowsOfEverySize) {
  // The game's input surface: on a canvas scaled as the game's is, over everything else.
  auto& canvasObject = ActiveScene().CreateObject("Input Canvas");
  canvasObject.AddComponent<Engine::Ui::RectTransform>();
  canvasObject.AddComponent<Engine::Ui::Canvas>().SetSortOrder(100);
  auto& scaler = canvasObject.AddComponent<Engine::Ui::CanvasScaler>();
  scaler.SetScaleMode(Engine::Ui::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({1080, 1920});
  scaler.SetMatchWidthOrHeight(0.5f);
  auto& surfaceObject = canvasObject.CreateChild("Input Surface");
  auto& rect = surfaceObject.AddComponent<Engine::Ui::RectTransform>();
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetSizeDelta({0, 0});
  surfaceObject.AddComponent<Engine::Ui::Image>().SetColor(Engine::Color{1, 1, 1, 0});
  UIInput& surface = surfaceObject.AddComponent<UIInput>();
  surface.SetSensitivity(48);

  const float pi = std::acos(-1.0f);
  // The finger's path as shares of the window's width, frame by frame.
  std::vector<Engine::Vec2> path;
  // Twelve steps of 1/64 turn with a radius of 0.04 of the width, starting at (0.54, 0.5). Both
  // coordinates are shares of the width, not of width and height, so the circle stays round.
  for (int i = 0; i <= 12; ++i) {
    const float a = 2 * pi * static_cast<float>(i) / 64;
    path.emplace_back(0.5f + 0.04f * std::cos(a), 0.5f + 0.04f * std::sin(a));
  }
  // One stroke left and one back by 0.11 of the width, which exceeds the cap of 24 on a tuned
  // window wider than about 218 pixels.
  for (int i = 1; i <= 2; ++i) path.push_back(path.back() + Engine::Vec2(i % 2 == 1 ? -0.11f : 0.11f, 0));
  // On the tuned window every step counts its window pixels, the quick ones up to the cap.
  const float cap = 48 * 0.5f;
  float tuned = 0;
  for (std::size_t i = 1; i < path.size(); ++i) {
    const Engine::Vec2 d = (path[i] - path[i - 1]) * UIInput::TUNED_WINDOW_WIDTH;
    // A step counts its longer axis, not its diagonal length: a move of (-3, 2) counts 3, and one
    // of (59, 0) counts only the cap of 24.
    tuned += std::min(std::max(std::abs(d.x), std::abs(d.y)), cap);
  }
  // Drags stop counting once the shock begins, so a path long enough to reach it would make the
  // totals below meaningless.
  ASSERT_LT(tuned, rub->NeedDistance()) << "the rub stays short of the shock";

  struct Size {
    int Width, Height;
  };
  // All four have the same 9:16 shape, so a point given in shares of the width falls on the same
  // spot of the screen on each.
  const Size sizes[] = {{540, 960}, {1080, 1920}, {270, 480}, {1440, 2560}};
  auto& pointer = runtime->Service<Engine::PointerInput>();
  for (const Size& size : sizes) {
    runtime->Screen.Width = size.Width;
    runtime->Screen.Height = size.Height;
    Start(*rub);
    const auto at = [&](Engine::Vec2 share) { return share * static_cast<float>(size.Width); };
    pointer.PointerDown(0, at(path[0]));
    Frames(1);
    for (std::size_t i = 1; i < path.size(); ++i) {
      pointer.PointerMove(0, at(path[i]));
      Frames(1);
    }
    pointer.PointerUp(0, at(path.back()));
    Frames(1);
    EXPECT_NEAR(rub->Traveled(), tuned, tuned * 1e-4f) << size.Width << " x " << size.Height;
    EXPECT_FALSE(rub->IsShocking());
  }
}

// The limit is MaxDistance (1 for Rub) plus 0.01, with 1e-4 for rounding. It is checked on every
// frame, so an overshoot on the way to a corner fails too; the check after 60 frames asks that the
// tool really reached the edge.
TEST_F(CircularTest, TheDefibrillatorFollowsTheFingerButStaysWithinItsSphere) {
  Start(*rub);
  auto& input = runtime->Service<Engine::PointerInput>();
  const Engine::Transform& tool = rub->CurrentInstrument()->GetTransform();
  const Engine::Vec2 corners[] = {{1, 1}, {530, 950}, {1, 950}, {530, 1}};
  for (const Engine::Vec2& corner : corners) {
    input.PointerDown(0, corner);
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      EXPECT_LE(glm::length(tool.Position() - rub->InitPosition()), rub->MaxDistance() + 0.01f + 1e-4f);
    }
    EXPECT_NEAR(glm::length(tool.Position() - rub->InitPosition()), rub->MaxDistance() + 0.01f, 1e-3f)
        << "pulled to the edge of the sphere";
    input.PointerUp(0, corner);
    Frames(1);
  }
}

// The finger that made the completing drag is still down and wanders off during the shock: the
// paddles hold where the shock found them, inside their sphere, until the operation completes.
TEST_F(CircularTest, AFingerHeldThroughTheShockCannotDragThePaddlesOutOfTheirSphere) {
  Start(*rub);
  auto& input = runtime->Service<Engine::PointerInput>();
  const Engine::Transform& tool = rub->CurrentInstrument()->GetTransform();
  runtime->HeadlessFrameTime = 0.01;
  input.PointerDown(0, {270, 480});
  Frames(5);
  // 500 passes the needed 100 in one step, so the shock begins inside this call and the position
  // read next is the one it must hold.
  Drag(InputType::Up, 500);  // the completing drag
  ASSERT_TRUE(rub->IsShocking());
  const Vec3 atShock = tool.Position();
  const Engine::Vec2 corners[] = {{1, 1}, {530, 950}, {1, 950}, {530, 1}};
  for (int i = 0; completions == 0 && i < 200; ++i) {
    input.PointerMove(0, corners[(i / 10) % 4]);
    Frames(1);
    // Leaves before tool is read again: it refers to the instrument's transform, and the operation
    // gives up its instrument on completion.
    if (completions != 0) break;
    EXPECT_LE(glm::length(tool.Position() - rub->InitPosition()), rub->MaxDistance() + 0.01f + 1e-4f) << "frame " << i;
    EXPECT_NEAR(glm::length(tool.Position() - atShock), 0, 1e-5f) << "the paddles hold still, frame " << i;
  }
  EXPECT_EQ(completions, 1);
  input.PointerUp(0, {1, 1});
}

// At 0.1 s a frame, 25 frames are 2.5 s, past Rub's wait of 2 s, while the 15 after the drag are
// 1.5 s and fall short of it. The drag of 200 starts the shock, 15 more frames let it finish, and
// the last 40, twice the wait, would expose a hint timer still running.
TEST_F(CircularTest, TheHintShowsAfterInactivityOnlyDragsHideItAndItStopsWithCompletion) {
  Engine::SceneObject& hand = Object("Rub/Hand");
  Start(*rub);
  runtime->HeadlessFrameTime = 0.1;
  Frames(25);
  ASSERT_TRUE(hand.ActiveSelf()) << "shown after 2 s without a drag";
  UIInput::onPointerDown.Raise();
  Frames(1);
  EXPECT_TRUE(hand.ActiveSelf()) << "a press without a drag neither counts nor hides the hint";
  EXPECT_EQ(rub->Traveled(), 0);
  Drag(InputType::Left, 5);
  EXPECT_FALSE(hand.ActiveSelf());
  Frames(15);
  EXPECT_FALSE(hand.ActiveSelf()) << "the wait restarted with the drag";
  Drag(InputType::Left, 200);
  Frames(15);
  ASSERT_EQ(completions, 1);
  Frames(40);
  EXPECT_FALSE(hand.ActiveSelf()) << "a completed operation shows no more hints";
}

// Eager's idle time passes before its start: 12 frames are 1.2 s, past its wait of 1 s. A single
// frame after Start() is then enough for the hint, so starting must not reset the wait.
TEST_F(CircularTest, AnEnabledOperationWaitsForItsStartBeforeItHints) {
  Engine::SceneObject& hand = Object("Eager/Hand");
  auto* eager = Object("Eager").GetComponent<CircularMovementOperation>();
  runtime->HeadlessFrameTime = 0.1;
  Frames(12);
  EXPECT_FALSE(hand.ActiveSelf()) << "idle, but its step has not begun";
  Start(*eager);
  Frames(1);
  EXPECT_TRUE(hand.ActiveSelf()) << "idle for more than 1 s once it runs";
}

// The start itself logs the error, and the operation still runs. The drag of 12 passes Wrong's
// distance of 10, and one frame suffices because there is no shock to wait for.
TEST_F(CircularTest, AnInstrumentThatIsNotADefibrillatorCompletesWithoutTheShock) {
  ExpectErrors();
  auto* wrong = Object("Wrong").GetComponent<CircularMovementOperation>();
  Start(*wrong);
  EXPECT_TRUE(log.Contains("not a defibrillator"));
  Drag(InputType::Up, 12);
  Frames(1);
  EXPECT_EQ(completions, 1);
}

// The drag of 150 has already begun the shock when the instrument goes, so the defibrillator can
// no longer report its end. The operation has to notice the loss and complete within 10 frames, 1
// s in all.
TEST_F(CircularTest, ADefibrillatorDestroyedDuringTheShockStillLetsTheOperationComplete) {
  ExpectErrors();
  Start(*rub);
  Drag(InputType::Up, 150);
  Frames(5);
  Engine::SceneObject::Destroy(&rub->CurrentInstrument()->Owner());
  runtime->HeadlessFrameTime = 0.1;
  Frames(10);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(log.Contains("destroyed before its shock"));
}

// One circle takes LOOP + 2 frames: a press, LOOP moves and a release. The distance is measured in
// screen pixels, so the rubbing point is projected first and its depth dropped.
TEST_F(CircularTest, TheScriptedRubCirclesTheRubbingPointAndPressesAgainAfterEachCircle) {
  Start(*rub);
  const Engine::Camera* camera = Engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const Engine::Vec3 c = camera->WorldToScreenPoint(rub->InitPosition());
  Autoplay::CircularRoutine routine;
  Engine::Testing::RoutineDriver driver(*runtime);
  std::vector<std::string> seen;
  constexpr int LOOP = Autoplay::CircularRoutine::LOOP_FRAMES;
  for (int frame = 0; frame < 2 * (LOOP + 2); ++frame) {
    const Engine::PointerState* p = driver.Frame(routine, *rub);
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(glm::length(p->Position - Engine::Vec2(c.x, c.y)), Autoplay::CircularRoutine::RADIUS, 1e-2f) << frame;
    seen.emplace_back(p->Pressed ? "down" : p->Released ? "up" : "move");
  }
  std::vector<std::string> expected;
  for (int loop = 0; loop < 2; ++loop) {
    expected.emplace_back("down");
    expected.insert(expected.end(), LOOP, "move");
    expected.emplace_back("up");
  }
  EXPECT_EQ(seen, expected);
}

// Construct comes before the start because the start opens the monitor window. With 0.01 s frames
// the trace is still flat 0.45 s after the completing drag and active at 0.55 s, which pins the
// change to that tenth of a second.
TEST_F(CircularTest, TheMonitorSweepsFlatWhileRubbingAndJumpsToTheHeartbeatAtTheShock) {
  auto windows = std::make_shared<RecordingWindows>();
  windows->Shown = Object("Canvas/Monitor").GetComponent<Window>();
  auto* watched = Object("Watched").GetComponent<CircularMovementOperation>();
  watched->Construct(windows);
  Start(*watched);
  EXPECT_EQ(windows->Calls, (std::vector<std::string>{"open"}));
  HeartView* view = watched->View();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->ShownTrace(), view->InactiveTrace());
  Drag(InputType::Up, 10);
  runtime->HeadlessFrameTime = 0.01;
  Frames(45);
  EXPECT_EQ(view->ShownTrace(), view->InactiveTrace()) << "flat until the flash";
  Frames(10);
  EXPECT_EQ(view->ShownTrace(), view->ActiveTrace()) << "back to rhythm at the shock";
  for (int i = 0; i < 80 && completions == 0; ++i) Frames(1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(windows->Calls, (std::vector<std::string>{"open", "close"}));
}

}  // namespace
