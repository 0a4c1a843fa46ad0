#include "engine/input/PointerInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/input/UIInput.h"
#include "tests/common/TestRuntime.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

class UIInputTest : public Engine::Testing::RuntimeTest {
 protected:
  UIInputTest() { RegisterGameAndEngineTypes(); }

  // A screen-covering input surface on a canvas, as the scenes author it.
  UIInput& AddSurface(float sensitivity) {
    auto& canvas = ActiveScene().CreateObject("Canvas");
    canvas.AddComponent<Engine::Ui::RectTransform>();
    canvas.AddComponent<Engine::Ui::Canvas>();
    auto& surface = canvas.CreateChild("Input Surface");
    auto& rect = surface.AddComponent<Engine::Ui::RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    surface.AddComponent<Engine::Ui::Image>().SetColor(Engine::Color{1, 1, 1, 0});
    auto& input = surface.AddComponent<UIInput>();
    input.SetSensitivity(sensitivity);
    return input;
  }

  struct Drag {
    InputType Type;
    float Magnitude;
  };
  std::vector<Drag> drags;
  void Record() {
    UIInput::onDrag.Add([this](InputType type, float magnitude) { drags.push_back({type, magnitude}); });
  }
};

TEST_F(UIInputTest, DragStepsMapToDirectionsAndCapTheirMagnitude) {
  struct Case {
    Engine::Vec2 Delta;
    InputType Type;
    float Magnitude;
  };
  // Sensitivity 3, as authored by default.
  const Case cases[] = {
      {{5, 0.1f}, InputType::UpRight, 3},  // any non-zero y makes it diagonal
      {{-2, 0}, InputType::Left, 2},
      {{0, 7}, InputType::Up, 3},
      {{0, -1}, InputType::Down, 1},
      {{0, 0}, InputType::Down, 0},   // no movement reads as Down
      {{3, 0}, InputType::Right, 3},  // exactly at the cap
      {{0.5f, -4}, InputType::DownRight, 3},
      {{-1, -0.001f}, InputType::DownLeft, 1},
      {{-0.25f, 2.5f}, InputType::UpLeft, 2.5f},
      {{-9, 0}, InputType::Left, 3},
  };
  auto& input = AddSurface(3);
  Record();
  for (const Case& c : cases) {
    drags.clear();
    input.Drag(c.Delta);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].Type, c.Type) << c.Delta.x << ", " << c.Delta.y;
    EXPECT_FLOAT_EQ(drags[0].Magnitude, c.Magnitude) << c.Delta.x << ", " << c.Delta.y;
  }
}

TEST_F(UIInputTest, TheCapIsTheAuthoredSensitivity) {
  auto& input = AddSurface(10);
  Record();
  input.Drag({8, 0});
  input.Drag({0, -25});
  ASSERT_EQ(drags.size(), 2u);
  EXPECT_FLOAT_EQ(drags[0].Magnitude, 8);
  EXPECT_FLOAT_EQ(drags[1].Magnitude, 10);
}

// With the game's canvas scaler the cap is in reference pixels: a quick stroke covers the same
// share of the screen per step, so a path takes as many steps on a small window as on a phone.
TEST_F(UIInputTest, TheCapIsInTheCanvasReferencePixelsOnEveryScreen) {
  auto& input = AddSurface(3);
  auto* canvas = input.Owner().GetComponentInParent<Engine::Ui::Canvas>();
  ASSERT_NE(canvas, nullptr);
  auto& scaler = canvas->Owner().AddComponent<Engine::Ui::CanvasScaler>();
  scaler.SetScaleMode(Engine::Ui::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({1080, 1920});
  scaler.SetMatchWidthOrHeight(0.5f);
  Record();
  struct Case {
    int Width, Height;
    float Cap;  // window pixels
  };
  const Case cases[] = {{540, 960, 1.5f}, {1080, 1920, 3}, {2160, 3840, 6}, {1170, 2532, 0}};
  for (const Case& c : cases) {
    runtime->Screen.Width = c.Width;
    runtime->Screen.Height = c.Height;
    const float scale = canvas->ScaleFactor();
    if (c.Cap > 0) {
      EXPECT_FLOAT_EQ(input.CapInWindowPixels(), c.Cap) << c.Width;
    }
    // A path 300 reference pixels long, swiped quickly (40 window pixels a step).
    const float path = 300 * scale;
    float covered = 0;
    int steps = 0;
    while (covered < path && steps < 1000) {
      drags.clear();
      input.Drag({40, 0});
      ASSERT_EQ(drags.size(), 1u);
      covered += drags[0].Magnitude;
      ++steps;
    }
    EXPECT_EQ(steps, 100) << c.Width << " x " << c.Height;
    // A slow stroke under the cap passes as it is.
    drags.clear();
    input.Drag({0, -0.5f});
    EXPECT_FLOAT_EQ(drags[0].Magnitude, 0.5f);
  }
}

TEST_F(UIInputTest, NonFiniteStepsNeverRaiseANonFiniteMagnitude) {
  auto& input = AddSurface(3);
  Record();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (Engine::Vec2 delta :
       {Engine::Vec2(nan, 0), Engine::Vec2(0, nan), Engine::Vec2(inf, 0), Engine::Vec2(nan, nan)}) {
    drags.clear();
    input.Drag(delta);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_TRUE(std::isfinite(drags[0].Magnitude));
    EXPECT_LE(drags[0].Magnitude, 3);
  }
}

TEST_F(UIInputTest, PointerOnTheSurfaceRaisesDownDragsAndUpEvenWithoutSubscribers) {
  AddSurface(3);
  auto& pointer = runtime->Service<Engine::PointerInput>();
  // Nobody listens yet: nothing happens and nothing fails.
  pointer.PointerDown(0, {100, 100});
  Frames(1);
  pointer.PointerMove(0, {102, 100});
  Frames(1);
  pointer.PointerUp(0, {102, 100});
  Frames(1);

  std::vector<std::string> events;
  UIInput::onPointerDown.Add([&] { events.push_back("down"); });
  UIInput::onPointerUp.Add([&] { events.push_back("up"); });
  Record();
  pointer.PointerDown(0, {200, 300});
  Frames(1);
  pointer.PointerMove(0, {205, 299});
  Frames(1);
  pointer.PointerMove(0, {205, 299});  // no movement: no drag this frame
  Frames(1);
  pointer.PointerUp(0, {205, 299});
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
  ASSERT_EQ(drags.size(), 1u);
  EXPECT_EQ(drags[0].Type, InputType::DownRight);
  EXPECT_FLOAT_EQ(drags[0].Magnitude, 3);
}

TEST_F(UIInputTest, EventsBelongToTheRuntimeOfTheSurface) {
  auto& input = AddSurface(3);
  Record();
  EXPECT_EQ(UIInput::onDrag.Count(), 2u);
  {
    // A second runtime (current while it lives) starts with no handlers and hears none of ours.
    auto other = std::make_unique<Engine::Runtime>();
    EXPECT_EQ(UIInput::onDrag.Count(), 1u) << "only the do-nothing handler";
    int heardInOther = 0;
    UIInput::onDrag.Add([&](InputType, float) { ++heardInOther; });
    input.Drag({1, 0});  // raised by a surface of the first runtime
    EXPECT_EQ(heardInOther, 0);
    ASSERT_EQ(drags.size(), 1u);
    UIInput::onDrag.Raise(InputType::Up, 1);
    EXPECT_EQ(heardInOther, 1);
    EXPECT_EQ(drags.size(), 1u);
  }
  EXPECT_EQ(UIInput::onDrag.Count(), 2u) << "the first runtime's handlers are still there";
}

}  // namespace
