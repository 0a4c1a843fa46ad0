/*
 * Checks the safe-area rectangle worked out from screen size and insets, and the application
 * settings that each runtime keeps for itself. The screen tests write the size straight into the
 * runtime, set insets through Screen and read SafeArea again after a change. The application tests
 * go through static calls that act on the current runtime, so which runtime is alive and newest
 * decides what they see.
 */
#include "engine/core/Application.h"
#include "tests/common/TestRuntime.h"

#include <limits>

using namespace Engine;
using Engine::Testing::RuntimeTest;

using ScreenTest = RuntimeTest;

TEST_F(ScreenTest, SafeAreaIsTheScreenLessItsInsetsAndFollowsAResize) {
  runtime->Screen.Width = 1125;
  runtime->Screen.Height = 2436;
  Screen::SafeRect whole = Screen::SafeArea();
  EXPECT_EQ(whole.X, 0);
  EXPECT_EQ(whole.Y, 0);
  EXPECT_EQ(whole.Width, 1125);
  EXPECT_EQ(whole.Height, 2436);

  Screen::SetSafeAreaInsets(0, 102, 0, 132);  // a notch at the top, a home bar at the bottom
  Screen::SafeRect notched = Screen::SafeArea();
  EXPECT_EQ(notched.X, 0);
  // The insets are given as left, bottom, right, top, so Y is the bottom inset and the rectangle
  // starts at its lower left corner.
  EXPECT_EQ(notched.Y, 102);
  EXPECT_EQ(notched.Width, 1125);
  EXPECT_EQ(notched.Height, 2436 - 102 - 132);

  runtime->Screen.Height = 2000;  // the insets stay, the rectangle follows the new size
  EXPECT_EQ(Screen::SafeArea().Height, 2000 - 102 - 132);
}

TEST_F(ScreenTest, InsetsLargerThanTheScreenLeaveAnEmptyRectInsideIt) {
  runtime->Screen.Width = 100;
  runtime->Screen.Height = 50;
  Screen::SetSafeAreaInsets(150, 10, 0, 60);
  Screen::SafeRect safe = Screen::SafeArea();
  // The left inset of 150 is cut to the width of 100, which leaves no width. The bottom inset of
  // 10 fits, but the top inset of 60 is more than the remaining 40, so the height is 0 and not
  // -20.
  EXPECT_EQ(safe.X, 100);
  EXPECT_EQ(safe.Y, 10);
  EXPECT_EQ(safe.Width, 0);
  EXPECT_EQ(safe.Height, 0);

  runtime->Screen.Width = 0;  // a minimised window
  runtime->Screen.Height = 0;
  safe = Screen::SafeArea();
  EXPECT_EQ(safe.X, 0);
  EXPECT_EQ(safe.Y, 0);
  EXPECT_EQ(safe.Width, 0);
  EXPECT_EQ(safe.Height, 0);
}

TEST_F(ScreenTest, BadInsetsAreRefusedAndThePreviousOnesKept) {
  ExpectErrors();
  Screen::SetSafeAreaInsets(1, 2, 3, 4);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Each row spoils a different side with a different kind of bad value. The other sides are a
  // valid 0, so a partly applied row would show up as a changed inset.
  const float bad[][4] = {{-1, 0, 0, 0}, {0, nan, 0, 0}, {0, 0, inf, 0}, {0, 0, 0, -inf}};
  for (const auto& b : bad) {
    log.Clear();
    Screen::SetSafeAreaInsets(b[0], b[1], b[2], b[3]);
    EXPECT_EQ(log.CountErrors(), 1u);
    EXPECT_EQ(runtime->Screen.SafeInsetLeft, 1);
    EXPECT_EQ(runtime->Screen.SafeInsetBottom, 2);
    EXPECT_EQ(runtime->Screen.SafeInsetRight, 3);
    EXPECT_EQ(runtime->Screen.SafeInsetTop, 4);
  }
}

using ApplicationTest = RuntimeTest;

TEST_F(ApplicationTest, SettingsBelongToTheRuntimeThatMadeThem) {
  const bool buildKind = Application::IsDevelopmentBuild();
  Application::SetTargetFrameRate(30);
  // Forces the opposite of the build's own kind, so the test proves something in both kinds of
  // build. 0 forces false, 1 forces true, and -1 further down removes the override.
  Application::SetDevelopmentBuildOverride(buildKind ? 0 : 1);
  {
    // Becomes current on construction, so the static calls in this block reach it and not the
    // fixture's runtime.
    Runtime next;
    EXPECT_EQ(Application::TargetFrameRate(), -1) << "a new runtime has no frame-rate target";
    EXPECT_EQ(Application::IsDevelopmentBuild(), buildKind) << "a new runtime is the build's own kind";
    Application::SetTargetFrameRate(120);
  }
  EXPECT_EQ(Application::TargetFrameRate(), 30) << "the other runtime's setting stayed with it";
  EXPECT_EQ(Application::IsDevelopmentBuild(), !buildKind);
  Application::SetDevelopmentBuildOverride(-1);
  EXPECT_EQ(Application::IsDevelopmentBuild(), buildKind);

  ExpectErrors();
  Application::SetTargetFrameRate(0);
  EXPECT_EQ(Application::TargetFrameRate(), 30) << "a refused rate keeps the previous one";
}

TEST(ApplicationWithoutRuntime, GettersAnswerTheDefaults) {
  ASSERT_FALSE(Runtime::HasCurrent());
  EXPECT_EQ(Application::TargetFrameRate(), -1);
#ifdef SCRUBIN_DEV_BUILD
  EXPECT_TRUE(Application::IsDevelopmentBuild());
#else
  EXPECT_FALSE(Application::IsDevelopmentBuild());
#endif
}
