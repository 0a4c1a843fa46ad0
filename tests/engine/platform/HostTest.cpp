#include "engine/core/SceneObject.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "tests/common/TestRuntime.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <fstream>

using namespace Engine;
using namespace Engine::Platform;

namespace {

TEST(WindowSizeTest, ParsesWidthByHeightAndRejectsTheRest) {
  struct Case {
    const char* Text;
    bool Ok;
    int W, H;
  };
  const Case cases[] = {{"540x960", true, 540, 960}, {"1080X1920", true, 1080, 1920}, {"x960", false, 0, 0},
                        {"540x", false, 0, 0},       {"0x960", false, 0, 0},          {"-5x10", false, 0, 0},
                        {"540x960x2", false, 0, 0},  {"9000x10", false, 0, 0},        {"abc", false, 0, 0}};
  for (const Case& c : cases) {
    auto parsed = ParseWindowSize(c.Text);
    EXPECT_EQ(parsed.has_value(), c.Ok) << c.Text;
    if (parsed && c.Ok) {
      EXPECT_EQ(parsed->Width, c.W);
      EXPECT_EQ(parsed->Height, c.H);
    }
  }
}

TEST(PointerConversionTest, WindowAndTouchCoordinatesBecomeDrawablePixelsWithYUp) {
  // A high-density window: 540 × 960 points, 1080 × 1920 pixels.
  Vec2 p = WindowToPixels({10, 20}, {540, 960}, {1080, 1920});
  EXPECT_FLOAT_EQ(p.x, 20);
  EXPECT_FLOAT_EQ(p.y, 1920 - 40);
  Vec2 t = TouchToPixels({0.25f, 0}, {1080, 1920});
  EXPECT_FLOAT_EQ(t.x, 270);
  EXPECT_FLOAT_EQ(t.y, 1920);
}

TEST(FingerSlotsTest, NewFingersTakeTheLowestFreeId) {
  FingerSlots slots;
  EXPECT_EQ(slots.Acquire(100), 0);
  EXPECT_EQ(slots.Acquire(200), 1);
  EXPECT_EQ(slots.Acquire(300), 2);
  EXPECT_EQ(slots.Release(100), 0);
  EXPECT_EQ(slots.Acquire(400), 0);
  EXPECT_EQ(slots.Find(300), 2);
  EXPECT_EQ(slots.Release(999), -1);
  for (int i = 0; i < 20; ++i) (void)slots.Acquire(1000 + i);
  EXPECT_EQ(slots.Acquire(5000), -1);  // every id taken
}

class HostTest : public Testing::RuntimeTest {};

TEST_F(HostTest, OffscreenHostRendersAndWritesAPngOfTheRequestedSize) {
  auto host = Host::CreateOffscreen(300, 400);
  host->Install(*runtime);
  EXPECT_EQ(runtime->Screen.Width, 300);
  EXPECT_EQ(runtime->Screen.Height, 400);
  SceneObject& o = ActiveScene().CreateObject("Camera");
  Camera& camera = o.AddComponent<Camera>();
  camera.BackgroundColor = Color{0, 0, 1, 1};
  Frames(2);
  Testing::TempDir dir;
  std::string path = dir.Path() + "/shot.png";
  ASSERT_TRUE(host->SaveScreenshot(*runtime, path));
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  Texture decoded;
  ASSERT_TRUE(decoded.DecodePng(bytes));
  EXPECT_EQ(decoded.Width(), 300);
  EXPECT_EQ(decoded.Height(), 400);
  Color c = decoded.GetPixel(150, 200);
  EXPECT_NEAR(c.B, 1, 0.01);
  EXPECT_NEAR(c.R, 0, 0.01);
}

TEST_F(HostTest, HeadlessHostDrawsNothingAndRefusesScreenshots) {
  ExpectErrors();
  auto host = Host::CreateHeadless();
  host->Install(*runtime);
  EXPECT_TRUE(host->PumpEvents(*runtime));
  Frames(1);
  Testing::TempDir dir;
  EXPECT_FALSE(host->SaveScreenshot(*runtime, dir.Path() + "/shot.png"));
  runtime->RequestQuit();
  EXPECT_FALSE(host->PumpEvents(*runtime));
}

TEST_F(HostTest, TouchAndMouseEventsReachPointerInputAsSeparatePointers) {
  auto host = Host::CreateOffscreen(540, 960);
  host->Install(*runtime);
  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.fingerId = 77;
  down.tfinger.x = 0.5f;
  down.tfinger.y = 0.25f;
  host->HandleEvent(*runtime, down);
  SDL_Event second = down;
  second.tfinger.fingerId = 78;
  host->HandleEvent(*runtime, second);
  Frames(1);
  auto& input = runtime->Service<PointerInput>();
  ASSERT_EQ(input.Pointers().size(), 2u);
  const PointerState* first = input.Find(0);
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->Position.x, 270);
  EXPECT_FLOAT_EQ(first->Position.y, 720);
  EXPECT_NE(input.Find(1), nullptr);
  SDL_Event up = down;
  up.type = SDL_FINGERUP;
  host->HandleEvent(*runtime, up);
  Frames(1);
  EXPECT_TRUE(input.Find(0)->Released);
}

}  // namespace
