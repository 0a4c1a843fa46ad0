/*
 * Checks that SafeArea turns the screen size and its insets into anchors on the RectTransform
 * beside it. AddPanel builds a canvas with a fitted panel, the tests set the global screen state,
 * and ExpectAnchors compares the outcome. State set before AddPanel has to show at once; state
 * changed later needs a frame to run first.
 */
#include "engine/core/Application.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/SafeArea.h"
#include "tests/game/ui/ScreenFixture.h"

using Engine::Vec2;
using ScreenTesting::ScreenTest;

namespace {

struct SafeAreaCase {
  const char* Name;
  int Width, Height;
  // Insets in pixels from the screen's edges, in the argument order of SetSafeAreaInsets.
  float Left, Bottom, Right, Top;
  Vec2 AnchorMin, AnchorMax;
};

class SafeAreaTest : public ScreenTest {
 protected:
  // A full-screen panel under a canvas, with the fitter added last (as the scene would read).
  Engine::Ui::RectTransform& AddPanel() {
    auto& canvas = ActiveScene().CreateObject("Canvas");
    canvas.AddComponent<Engine::Ui::Canvas>();
    auto& panel = canvas.CreateChild("Safe");
    auto& rect = panel.AddComponent<Engine::Ui::RectTransform>();
    // No fitted result in these tests equals these collapsed centre anchors, so a fitter that did
    // nothing cannot pass by accident.
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    panel.AddComponent<SafeArea>();
    return rect;
  }
};

void ExpectAnchors(const Engine::Ui::RectTransform& rect, Vec2 min, Vec2 max) {
  EXPECT_NEAR(rect.AnchorMin().x, min.x, 1e-6f);
  EXPECT_NEAR(rect.AnchorMin().y, min.y, 1e-6f);
  EXPECT_NEAR(rect.AnchorMax().x, max.x, 1e-6f);
  EXPECT_NEAR(rect.AnchorMax().y, max.y, 1e-6f);
}

}  // namespace

TEST_F(SafeAreaTest, AnchorsAreTheSafeRectangleAsFractionsOfTheScreen) {
  // Third case worked out: min is (50/1000, 100/2000) = (0.05, 0.05), max is ((1000-50)/1000,
  // (2000-200)/2000) = (0.95, 0.9).
  const SafeAreaCase cases[] = {
      {"whole screen", 1080, 1920, 0, 0, 0, 0, {0, 0}, {1, 1}},
      {"notch and home bar", 1125, 2436, 0, 102, 0, 132, {0, 102.0f / 2436}, {1, 2304.0f / 2436}},
      {"rounded corners on every side", 1000, 2000, 50, 100, 50, 200, {0.05f, 0.05f}, {0.95f, 0.9f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    runtime->Screen.Width = c.Width;
    runtime->Screen.Height = c.Height;
    Engine::Screen::SetSafeAreaInsets(c.Left, c.Bottom, c.Right, c.Top);
    Engine::Ui::RectTransform& rect = AddPanel();
    // No frame has run since AddPanel, so the fit must happen while the component is added.
    ExpectAnchors(rect, c.AnchorMin, c.AnchorMax);
    EXPECT_TRUE(rect.GetComponent<SafeArea>()->IsApplied());
  }
}

TEST_F(SafeAreaTest, FollowsTheInsetsAndTheScreenWhenTheyChange) {
  runtime->Screen = {1080, 1920};
  Engine::Ui::RectTransform& rect = AddPanel();
  ExpectAnchors(rect, {0, 0}, {1, 1});
  // The page reports its notch after the scene loaded.
  Engine::Screen::SetSafeAreaInsets(0, 0, 0, 192);
  Frames(1);
  // The top inset takes 192 of 1920 pixels, which leaves 0.9.
  ExpectAnchors(rect, {0, 0}, {1, 0.9f});
  // Turned sideways: the notch is on the left now, the screen wide.
  runtime->Screen.Width = 1920;
  runtime->Screen.Height = 1080;
  Engine::Screen::SetSafeAreaInsets(192, 0, 0, 0);
  Frames(1);
  ExpectAnchors(rect, {0.1f, 0}, {1, 1});
  // Nothing changed: the anchors someone set stay (no refit every frame).
  rect.SetAnchors({0.2f, 0.2f}, {0.8f, 0.8f});
  Frames(2);
  ExpectAnchors(rect, {0.2f, 0.2f}, {0.8f, 0.8f});
}

TEST_F(SafeAreaTest, AMinimisedWindowLeavesTheAnchorsUntilTheScreenHasAnArea) {
  runtime->Screen = {0, 0};
  Engine::Screen::SetSafeAreaInsets(0, 0, 0, 96);
  Engine::Ui::RectTransform& rect = AddPanel();
  Frames(2);
  ExpectAnchors(rect, {0.5f, 0.5f}, {0.5f, 0.5f});
  EXPECT_FALSE(rect.GetComponent<SafeArea>()->IsApplied());

  runtime->Screen.Width = 1080;
  runtime->Screen.Height = 1920;
  Frames(1);
  // The inset set while the screen had no area still counts: 1 - 96/1920 = 0.95.
  ExpectAnchors(rect, {0, 0}, {1, 0.95f});
  EXPECT_TRUE(rect.GetComponent<SafeArea>()->IsApplied());
}
