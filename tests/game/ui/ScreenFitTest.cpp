// The game scene on the screens it ships for: portrait phones from 320 x 568 to 430 x 932, a
// tablet, and a desktop window resized to landscape. The scene is drawn off screen; the key
// elements' screen rectangles come from the camera (world objects) and the UI layout, and the
// drawn picture must show the coin where the layout puts it. Set SCRUBIN_SCREEN_FIT_DIR to keep
// the pictures for a look.
#include "engine/authoring/SceneLoader.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/di/ProjectContext.h"
#include "engine/platform/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/flow/FlowManager.h"
#include "game/flow/LoopTutorial.h"
#include "game/input/UIInput.h"
#include "game/ui/ScreenFit.h"
#include "tests/common/TestRuntime.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Rect {
  float MinX = std::numeric_limits<float>::max(), MinY = std::numeric_limits<float>::max();
  float MaxX = std::numeric_limits<float>::lowest(), MaxY = std::numeric_limits<float>::lowest();
  void Include(float x, float y) {
    MinX = std::min(MinX, x);
    MinY = std::min(MinY, y);
    MaxX = std::max(MaxX, x);
    MaxY = std::max(MaxY, y);
  }
  [[nodiscard]] bool Inside(float width, float height, float slack = 0.5f) const {
    return MinX >= -slack && MinY >= -slack && MaxX <= width + slack && MaxY <= height + slack;
  }
  [[nodiscard]] bool Overlaps(const Rect& o) const {
    return MinX < o.MaxX && o.MinX < MaxX && MinY < o.MaxY && o.MinY < MaxY;
  }
  [[nodiscard]] std::string Describe() const {
    return "[" + std::to_string(MinX) + ", " + std::to_string(MinY) + "] - [" + std::to_string(MaxX) + ", " +
           std::to_string(MaxY) + "]";
  }
};

struct ScreenCase {
  int Width;
  int Height;
};

class GameSceneScreenTest : public Engine::Testing::RuntimeTest {
 protected:
  GameSceneScreenTest() {
    RegisterGameAndEngineTypes();
    runtime->DataDir = dir.Path();
  }

  void Load() {
    Engine::InstallSceneLoader(*runtime);
    (void)runtime->Service<Engine::Di::ProjectContext>();
    ASSERT_TRUE(runtime->LoadSceneNow("GameHub"));
  }
  [[nodiscard]] float Width() const { return static_cast<float>(runtime->Screen.Width); }
  [[nodiscard]] float Height() const { return static_cast<float>(runtime->Screen.Height); }

  Engine::SceneObject& Object(const std::string& path) {
    Engine::SceneObject* o = ActiveScene().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }

  // The screen rectangle of a UI element, in pixels.
  Rect UiRect(const std::string& path) { return RectOf(Object(path)); }
  static Rect RectOf(const Engine::SceneObject& element) {
    const Engine::PixelRect r = element.GetComponent<Engine::Ui::RectTransform>()->ScreenRect();
    Rect out;
    out.Include(r.X, r.Y);
    out.Include(r.X + r.W, r.Y + r.H);
    return out;
  }

  // The screen rectangle of a sprite of the level's patient, projected through the main camera.
  Rect SpriteRect(const std::string& name) {
    Engine::SpriteRenderer* found = nullptr;
    std::vector<Engine::SpriteRenderer*> all;
    Engine::SceneManager::FindAll(all);
    for (Engine::SpriteRenderer* s : all)
      if (s->Owner().Name() == name) found = s;
    Rect out;
    EXPECT_NE(found, nullptr) << name;
    if (found == nullptr || !found->GetSprite()) return out;
    const Engine::Vec2 size = found->GetSprite()->WorldSize();
    const Engine::Camera* camera = Engine::SceneManager::FindFirst<Engine::Camera>();
    for (float x : {-0.5f, 0.5f})
      for (float y : {-0.5f, 0.5f}) {
        const Engine::Vec3 world = found->Owner().GetTransform().TransformPoint({x * size.x, y * size.y, 0});
        const Engine::Vec3 pixel = camera->WorldToScreenPoint(world);
        out.Include(pixel.x, pixel.y);
      }
    return out;
  }

  void ExpectInside(const char* what, const Rect& r) {
    EXPECT_TRUE(r.Inside(Width(), Height()))
        << what << " at " << r.Describe() << " leaves the " << Width() << " x " << Height() << " screen";
  }

  // The patient, the table, the labels and the start button before the first level; then the
  // inventory, its slots and the patient under the zoomed camera while a level runs.
  void ExpectTheSceneFits() {
    ExpectInside("the patient's table", SpriteRect("Table"));
    ExpectInside("the patient", SpriteRect("Body"));
    const Rect coins = UiRect("Coins Canvas/Safe Area/Coins");
    const Rect label = UiRect("Canvas/Safe Area/Level Label");
    ExpectInside("the coins", coins);
    ExpectInside("the level label", label);
    EXPECT_FALSE(coins.Overlaps(label)) << "coins " << coins.Describe() << " run into the label " << label.Describe();
    ExpectInside("the start button", UiRect("Canvas/Safe Area/Start Button"));
  }
  void ExpectTheLevelFits() {
    ASSERT_TRUE(Object("Canvas/Safe Area/Inventory").ActiveInHierarchy());
    ExpectInside("the inventory panel", UiRect("Canvas/Safe Area/Inventory"));
    for (int slot = 1; slot <= 6; ++slot)
      ExpectInside(("slot " + std::to_string(slot)).c_str(),
                   UiRect("Canvas/Safe Area/Inventory/Slot " + std::to_string(slot)));
    ExpectInside("the patient while playing", SpriteRect("Body"));
    ExpectInside("the next-patient button", UiRect("Canvas/Safe Area/Next Level Button"));
  }

  Engine::Testing::TempDir dir;
};

class ScreenFitTest : public GameSceneScreenTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  ScreenFitTest() {
    host = Engine::Platform::Host::CreateOffscreen(GetParam().Width, GetParam().Height);
    host->Install(*runtime);
  }
  ~ScreenFitTest() override { runtime.reset(); }

  // The drawn pixel at the centre of `r` (screen pixels, y up).
  std::uint32_t PixelAt(const Rect& r) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(runtime->Service<Engine::RenderSystem>().Backend().ReadPixels(rgba, w, h));
    const int x = static_cast<int>((r.MinX + r.MaxX) / 2);
    const int row = h - 1 - static_cast<int>((r.MinY + r.MaxY) / 2);
    if (x < 0 || x >= w || row < 0 || row >= h) return 0;
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(row) * w + x) * 4];
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  }
  void KeepPicture(const std::string& stage) {
    const char* keep = std::getenv("SCRUBIN_SCREEN_FIT_DIR");
    if (keep == nullptr) return;
    EXPECT_TRUE(host->SaveScreenshot(*runtime, std::string(keep) + "/hub-" + std::to_string(GetParam().Width) + "x" +
                                                   std::to_string(GetParam().Height) + "-" + stage + ".png"));
  }

  std::unique_ptr<Engine::Platform::Host> host;
};

TEST_P(ScreenFitTest, TheKeyElementsOfTheGameSceneStayOnScreen) {
  Load();
  Frames(30);
  ExpectTheSceneFits();
  // The coin's middle is drawn in the coin's gold, so the label is really there, not just laid out.
  const std::uint32_t coin = PixelAt(UiRect("Coins Canvas/Safe Area/Coins/Coin Icon"));
  EXPECT_GT((coin >> 16) & 0xff, 0xc0u) << std::hex << coin;
  EXPECT_GT((coin >> 8) & 0xff, 0x90u) << std::hex << coin;
  EXPECT_LT(coin & 0xff, 0x80u) << std::hex << coin;
  KeepPicture("start");

  Engine::SceneManager::FindFirst<FlowManager>()->InitFirstLevel();
  Frames(90);
  ExpectTheLevelFits();
  KeepPicture("level");
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFitTest,
                         ::testing::Values(ScreenCase{320, 568}, ScreenCase{390, 844}, ScreenCase{430, 932},
                                           ScreenCase{768, 1024}, ScreenCase{1280, 720}),
                         [](const ::testing::TestParamInfo<ScreenCase>& screen) {
                           return std::to_string(screen.param.Width) + "x" + std::to_string(screen.param.Height);
                         });

// A desktop window dragged from portrait to landscape and to a tall phone shape in the middle of
// a level: the lenses and the canvas follow on the next frame.
TEST_F(GameSceneScreenTest, AResizedWindowKeepsTheLevelOnScreen) {
  Load();
  Frames(5);
  Engine::SceneManager::FindFirst<FlowManager>()->InitFirstLevel();
  Frames(90);
  for (const ScreenCase size :
       {ScreenCase{1280, 720}, ScreenCase{390, 844}, ScreenCase{768, 1024}, ScreenCase{540, 960}}) {
    SCOPED_TRACE(std::to_string(size.Width) + "x" + std::to_string(size.Height));
    runtime->Screen.Width = size.Width;
    runtime->Screen.Height = size.Height;
    Frames(2);
    ExpectTheLevelFits();
  }
}

// A notched phone, upright and sideways (1170 x 2532 device pixels with the insets a browser
// reports at three pixels per point): the HUD, the buttons and the inventory stay inside the safe
// rectangle, also once the phone is turned after the scene loaded.
TEST_F(GameSceneScreenTest, TheHudAndTheInventoryKeepOutOfTheNotchAndTheHomeBar) {
  struct Notched {
    const char* Name;
    int Width, Height;
    float Left, Bottom, Right, Top;
  };
  const Notched phones[] = {{"upright", 1170, 2532, 0, 102, 0, 141}, {"sideways", 2532, 1170, 141, 63, 141, 0}};
  runtime->Screen.Width = phones[0].Width;
  runtime->Screen.Height = phones[0].Height;
  Engine::Screen::SetSafeAreaInsets(phones[0].Left, phones[0].Bottom, phones[0].Right, phones[0].Top);
  Load();
  Frames(5);
  Engine::SceneManager::FindFirst<FlowManager>()->InitFirstLevel();
  Frames(90);
  for (const Notched& phone : phones) {
    SCOPED_TRACE(phone.Name);
    runtime->Screen.Width = phone.Width;
    runtime->Screen.Height = phone.Height;
    Engine::Screen::SetSafeAreaInsets(phone.Left, phone.Bottom, phone.Right, phone.Top);
    Frames(2);
    const Engine::Screen::SafeRect safe = Engine::Screen::SafeArea();
    auto expectSafe = [&](const std::string& what, const Rect& r) {
      EXPECT_TRUE(r.MinX >= safe.X - 0.5f && r.MinY >= safe.Y - 0.5f && r.MaxX <= safe.X + safe.Width + 0.5f &&
                  r.MaxY <= safe.Y + safe.Height + 0.5f)
          << what << " at " << r.Describe() << " reaches outside the safe area from (" << safe.X << ", " << safe.Y
          << ") of " << safe.Width << " x " << safe.Height;
    };
    expectSafe("the coins", UiRect("Coins Canvas/Safe Area/Coins"));
    expectSafe("the level label", UiRect("Canvas/Safe Area/Level Label"));
    expectSafe("the inventory panel", UiRect("Canvas/Safe Area/Inventory"));
    for (int slot = 1; slot <= 6; ++slot)
      expectSafe("slot " + std::to_string(slot), UiRect("Canvas/Safe Area/Inventory/Slot " + std::to_string(slot)));
  }
}

// The first level's tutorial caption, from the level's start through the inventory's slide in
// (which overshoots its place) and after it, keeps clear of the inventory panel and inside the
// safe area on phones from the smallest to the biggest, with and without a notch and a home bar.
TEST_F(GameSceneScreenTest, TheTutorialCaptionKeepsClearOfTheInventoryOnEveryPhone) {
  struct Phone {
    int Width, Height;
    float Bottom, Top;  // insets in pixels
  };
  const Phone phones[] = {{320, 568, 0, 0},   {320, 568, 34, 20},     {390, 844, 34, 47}, {390, 844, 0, 0},
                          {430, 932, 34, 59}, {1170, 2532, 102, 141}, {1080, 1920, 0, 0}, {1080, 1920, 100, 120}};
  for (const Phone& phone : phones) {
    SCOPED_TRACE(std::to_string(phone.Width) + "x" + std::to_string(phone.Height) + " insets " +
                 std::to_string(static_cast<int>(phone.Bottom)) + "/" + std::to_string(static_cast<int>(phone.Top)));
    runtime->Screen.Width = phone.Width;
    runtime->Screen.Height = phone.Height;
    Engine::Screen::SetSafeAreaInsets(0, phone.Bottom, 0, phone.Top);
    if (&phone == &phones[0]) {
      Load();
    } else {
      ASSERT_TRUE(runtime->LoadSceneNow("GameHub"));
    }
    Frames(5);
    Engine::SceneManager::FindFirst<FlowManager>()->InitFirstLevel();
    const Engine::Screen::SafeRect safe = Engine::Screen::SafeArea();
    int shown = 0;
    for (int frame = 0; frame < 90; ++frame) {
      Frames(1);
      const LoopTutorial* tutorial = Engine::SceneManager::FindFirst<LoopTutorial>();
      ASSERT_NE(tutorial, nullptr);
      Engine::SceneObject* caption = tutorial->Owner().Find("Caption");
      ASSERT_NE(caption, nullptr);
      if (!caption->ActiveInHierarchy() || !Object("Canvas/Safe Area/Inventory").ActiveInHierarchy()) continue;
      ++shown;
      const Rect pill = RectOf(*caption);
      const Rect inventory = UiRect("Canvas/Safe Area/Inventory");
      ASSERT_FALSE(pill.Overlaps(inventory)) << "frame " << frame << ": the caption " << pill.Describe()
                                             << " runs into the inventory " << inventory.Describe();
      ASSERT_TRUE(pill.MinX >= safe.X - 0.5f && pill.MinY >= safe.Y - 0.5f && pill.MaxX <= safe.X + safe.Width + 0.5f &&
                  pill.MaxY <= safe.Y + safe.Height + 0.5f)
          << "the caption " << pill.Describe() << " leaves the safe area";
    }
    EXPECT_GE(shown, 50) << "the caption shows over the inventory while the level starts";
  }
  Engine::Screen::SetSafeAreaInsets(0, 0, 0, 0);
}

TEST(ScreenFitRulesTest, NarrowScreensWidenTheLensAndMatchTheCanvasWidth) {
  struct Case {
    float Aspect;
    float Fov;    // of an authored 50 degrees on a 9:16 reference
    float Match;  // under a 1080 x 1920 layout
  };
  const float reference = 9.0f / 16.0f;
  // The narrower screen sees as far sideways as the reference: tan(fov / 2) * aspect stays put.
  const float tallFov =
      2 * std::atan(std::tan(25 * Engine::Math::DEG_TO_RAD) * reference / 0.45f) * Engine::Math::RAD_TO_DEG;
  for (const Case& c :
       std::vector<Case>{{0.45f, tallFov, 0}, {reference, 50, 1}, {0.75f, 50, 1}, {16.0f / 9, 50, 1}, {0, 50, 1}}) {
    SCOPED_TRACE(c.Aspect);
    EXPECT_NEAR(CameraAspectFit::FitFieldOfView(50, c.Aspect, reference), c.Fov, 1e-3f);
    if (c.Aspect > 0) {
      EXPECT_EQ(CanvasAspectMatch::MatchFor(c.Aspect, reference), c.Match);
    }
  }
  EXPECT_GT(tallFov, 50);
}

}  // namespace
