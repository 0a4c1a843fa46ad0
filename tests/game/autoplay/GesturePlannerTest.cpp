// The gesture planner tells a player outside the game what to do next; a finger that does only
// that (one pointer event per frame, as touches arrive in a browser) plays the first level from
// the hub's start button to its completion. The planner itself never touches the input.
#include "app/GestureQuery.h"
#include "app/Registration.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/input/PointerInput.h"
#include "game/autoplay/GesturePlanner.h"
#include "game/boot/ProjectSetup.h"
#include "game/flow/FlowManager.h"
#include "game/input/UIInput.h"
#include "game/save/GameSaver.h"
#include "tests/common/TestRuntime.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Autoplay::Gesture;
using Autoplay::GestureKind;
using Autoplay::GestureReason;

class GesturePlannerTest : public Engine::Testing::RuntimeTest {
 protected:
  GesturePlannerTest() {
    App::RegisterAllTypes();
    runtime->DataDir = dir.Path();
    Engine::InstallSceneLoader(*runtime);
  }

  Engine::PointerInput& Input() { return runtime->Service<Engine::PointerInput>(); }

  // One event, then the frame that applies it.
  void Down(Engine::Vec2 at) {
    Input().PointerDown(0, at);
    Frames(1);
  }
  void Move(Engine::Vec2 at) {
    Input().PointerMove(0, at);
    Frames(1);
  }
  void Up(Engine::Vec2 at) {
    Input().PointerUp(0, at);
    Frames(1);
  }
  // A finger moving from `from` to `to` at most `step` pixels along either axis per frame.
  void Slide(Engine::Vec2 from, Engine::Vec2 to, float step) {
    const Engine::Vec2 d = to - from;
    const int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::abs(d.x), std::abs(d.y)) / step)));
    for (int i = 1; i <= steps; ++i) Move(from + d * (static_cast<float>(i) / static_cast<float>(steps)));
  }
  // Does what the gesture says, as the browser test does with touch events.
  void Perform(const Gesture& g) {
    switch (g.Kind) {
      case GestureKind::Tap:
        Down(g.From);
        Up(g.From);
        break;
      case GestureKind::Drag:
        Down(g.From);
        Slide(g.From, g.To, 40);
        Up(g.To);
        break;
      case GestureKind::Stroke:
        Down(g.From);
        Slide(g.From, g.To, g.StepCap * 0.9f);
        Up(g.To);
        break;
      case GestureKind::Hold:  // the first level holds nothing down
      case GestureKind::Wait:
      case GestureKind::Unsupported:
        break;
    }
    Frames(6);  // a person's pause before looking again
  }

  Engine::Testing::TempDir dir;
};

TEST_F(GesturePlannerTest, AFingerFollowingThePlanPlaysTheFirstLevelFromTheStartButton) {
  ASSERT_TRUE(CodeBase::Infrastructure::InstallProjectContext(*runtime));
  ASSERT_TRUE(runtime->LoadBuildList(runtime->AssetsRoot + "/scenes/BuildList.json"));
  ASSERT_TRUE(runtime->LoadSceneNow(runtime->BuildList.front()));

  std::vector<float> magnitudes;
  UIInput::onDrag.Add([&](InputType, float magnitude) { magnitudes.push_back(magnitude); });
  std::vector<std::string> reasons;  // each gesture performed, once per change of plan
  int strokes = 0;
  float lastProgress = -1;
  Autoplay::GesturePlanner planner(*runtime);
  const FlowManager* flow = nullptr;
  for (int round = 0; round < 3000; ++round) {
    flow = Engine::SceneManager::FindFirst<FlowManager>();
    if (flow != nullptr && flow->IsLevelComplete()) break;
    const Gesture g = planner.Next();
    ASSERT_EQ(Input().PendingEventCount(), 0u) << "planning must not touch the input";
    ASSERT_NE(g.Kind, GestureKind::Unsupported) << g.OperationType << " '" << g.ObjectName << "'";
    if (g.Kind == GestureKind::Wait) {
      Frames(1);
      continue;
    }
    const std::string reason = Autoplay::NameOf(g.Reason);
    if (reasons.empty() || reasons.back() != reason || g.Kind != GestureKind::Stroke) reasons.push_back(reason);
    if (g.Kind == GestureKind::Stroke) {
      ++strokes;
      EXPECT_GT(g.StepCap, 0);
      EXPECT_GE(g.Progress, lastProgress) << "a stroke never takes the cut back";
      lastProgress = g.Progress;
      EXPECT_EQ(g.OperationType, "ScalpelOperation");
    }
    Perform(g);
  }
  ASSERT_NE(flow, nullptr);
  ASSERT_TRUE(flow->IsLevelComplete()) << "gestures so far: " << ::testing::PrintToString(reasons);
  // Start, the merges up to the scalpel, its lit target, then the cut.
  ASSERT_GE(reasons.size(), 4u);
  EXPECT_EQ(reasons.front(), "start");
  EXPECT_EQ(reasons.back(), "operation");
  EXPECT_EQ(reasons[reasons.size() - 2], "target");
  EXPECT_GE(std::count(reasons.begin(), reasons.end(), "merge"), 1);
  EXPECT_GE(strokes, 1);
  // Every stroke stayed under the cap, so every frame of it counted in full.
  ASSERT_FALSE(magnitudes.empty());
  const UIInput* surface = Engine::SceneManager::FindFirst<UIInput>();
  ASSERT_NE(surface, nullptr);
  EXPECT_LT(*std::max_element(magnitudes.begin(), magnitudes.end()), surface->CapInWindowPixels());
  EXPECT_EQ(GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex, 1) << "the save moved on to the second level";
}

// A tutorial window comes first: the plan waits while a person reads it, then taps it away with
// a new press, and then the operation under it is played.
TEST_F(GesturePlannerTest, ATutorialWindowIsReadBeforeItIsTappedAway) {
  ASSERT_TRUE(CodeBase::Infrastructure::InstallProjectContext(*runtime));
  ASSERT_TRUE(runtime->LoadSceneNow("sandbox/XRay"));
  Autoplay::GesturePlanner planner(*runtime);
  Gesture g;
  int frames = 0;
  for (; frames < 600 && g.Reason != GestureReason::Tutorial; ++frames) {
    Frames(1);
    g = planner.Next();
  }
  ASSERT_EQ(g.Reason, GestureReason::Tutorial) << "no tutorial window seen";
  EXPECT_EQ(g.Kind, GestureKind::Wait);
  const double seenAt = runtime->GetClock().Time;
  while (g.Kind == GestureKind::Wait && frames++ < 600) {
    Frames(1);
    g = planner.Next();
    ASSERT_EQ(g.Reason, GestureReason::Tutorial);
  }
  ASSERT_EQ(g.Kind, GestureKind::Tap);
  EXPECT_GE(runtime->GetClock().Time - seenAt, 0.8) << "read for long enough";
  EXPECT_EQ(Input().PendingEventCount(), 0u) << "planning must not touch the input";
  EXPECT_EQ(nlohmann::json::parse(App::DescribeGesture(g, {{540, 960}, {540, 960}}, std::nullopt))["reason"],
            "tutorial");
  Perform(g);
  g = planner.Next();
  EXPECT_EQ(g.Reason, GestureReason::Operation) << "the tap closed it";
  EXPECT_EQ(g.Kind, GestureKind::Hold);
  EXPECT_EQ(g.OperationType, "XRayOperation");
}

TEST_F(GesturePlannerTest, OutsideTheGameSceneThereIsNothingToDo) {
  // An empty scene: no operation, no buttons, no inventory.
  Autoplay::GesturePlanner planner(*runtime);
  const Gesture g = planner.Next();
  EXPECT_EQ(g.Kind, GestureKind::Wait);
  EXPECT_EQ(g.Reason, GestureReason::Busy);
  const nlohmann::json answer = nlohmann::json::parse(App::NextGestureJson({{540, 960}, {390, 693}}));
  EXPECT_EQ(answer["kind"], "wait");
  EXPECT_FALSE(answer.contains("from"));
  EXPECT_TRUE(answer["level"].is_null());
  EXPECT_TRUE(answer["levelComplete"].is_null());
}

// The page's answer is in the canvas's CSS pixels, y down, from the game's window pixels, y up.
TEST(GestureQueryTest, DescribesEachGestureInTheCanvasCssPixels) {
  const App::CanvasView phone{{1170, 2532}, {390, 844}};
  struct Case {
    Engine::Vec2 Window;
    Engine::Vec2 Css;
  };
  const Case points[] = {
      {{0, 2532}, {0, 0}},      // top-left
      {{1170, 0}, {390, 844}},  // bottom-right
      {{585, 1266}, {195, 422}},
      {{300, 600}, {100, 644}},
  };
  for (const Case& c : points) {
    const Engine::Vec2 css = App::ToCss(phone, c.Window);
    EXPECT_NEAR(css.x, c.Css.x, 1e-3) << c.Window.x << "," << c.Window.y;
    EXPECT_NEAR(css.y, c.Css.y, 1e-3) << c.Window.x << "," << c.Window.y;
  }
  // A canvas not laid out yet: the window's pixels, flipped, rather than a division by zero.
  const Engine::Vec2 unscaled = App::ToCss({{540, 960}, {0, 0}}, {10, 950});
  EXPECT_EQ(unscaled, Engine::Vec2(10, 10));

  Gesture stroke;
  stroke.Kind = GestureKind::Stroke;
  stroke.Reason = GestureReason::Operation;
  stroke.From = {300, 600};
  stroke.To = {600, 300};
  stroke.StepCap = 3.25f;
  stroke.Progress = 0.5f;
  stroke.OperationType = "ScalpelOperation";
  stroke.ObjectName = "Appendix Incision";
  const nlohmann::json s = nlohmann::json::parse(App::DescribeGesture(stroke, phone, App::LevelState{0, false}));
  EXPECT_EQ(s["kind"], "stroke");
  EXPECT_EQ(s["reason"], "operation");
  EXPECT_NEAR(s["from"][0].get<double>(), 100, 1e-3);
  EXPECT_NEAR(s["from"][1].get<double>(), 644, 1e-3);
  EXPECT_NEAR(s["to"][0].get<double>(), 200, 1e-3);
  EXPECT_NEAR(s["to"][1].get<double>(), 744, 1e-3);
  EXPECT_NEAR(s["stepCap"].get<double>(), 3.25 / 3, 1e-4);
  EXPECT_NEAR(s["progress"].get<double>(), 0.5, 1e-6);
  EXPECT_EQ(s["operation"], "ScalpelOperation");
  EXPECT_EQ(s["object"], "Appendix Incision");
  EXPECT_EQ(s["level"], 0);
  EXPECT_EQ(s["levelComplete"], false);

  Gesture tap;
  tap.Kind = GestureKind::Tap;
  tap.Reason = GestureReason::Target;
  tap.From = tap.To = {585, 1266};
  const nlohmann::json t = nlohmann::json::parse(App::DescribeGesture(tap, phone, App::LevelState{4, true}));
  EXPECT_EQ(t["kind"], "tap");
  EXPECT_EQ(t["reason"], "target");
  EXPECT_NEAR(t["from"][0].get<double>(), 195, 1e-3);
  EXPECT_FALSE(t.contains("stepCap")) << "only strokes carry a cap";
  EXPECT_EQ(t["level"], 4);
  EXPECT_EQ(t["levelComplete"], true);

  // A name that is not valid UTF-8 comes out replaced, not as an exception.
  Gesture odd;
  odd.Kind = GestureKind::Unsupported;
  odd.Reason = GestureReason::Operation;
  odd.OperationType = "Odd\xff";
  const nlohmann::json u = nlohmann::json::parse(App::DescribeGesture(odd, phone, std::nullopt));
  EXPECT_EQ(u["kind"], "unsupported");
  EXPECT_FALSE(u.contains("from"));
  EXPECT_EQ(u["operation"], "Odd\xef\xbf\xbd");
  EXPECT_TRUE(u["level"].is_null());
}

}  // namespace
