/*
 * Clicks the window buttons of a test scene and checks the resulting window stack, including which
 * buttons lock themselves. Clicks raise the button's event directly, and frames are run where a
 * fading window has to finish closing before the next one shows.
 */
#include "engine/ui/Button.h"
#include "tests/game/ui/windows/WindowsTestSupport.h"

namespace {

using namespace WindowsTesting;

class WindowButtonsTest : public WindowsTest {
 protected:
  WindowButtonsTest() { Load("Windows"); }

  Engine::Ui::Button& ButtonOf(const char* name) {
    return *ActiveScene().Find("Canvas")->Find(name)->GetComponent<Engine::Ui::Button>();
  }
  // Raises the event without going through pointer input. The name must be that of a button under
  // the canvas.
  void Click(const char* name) { ButtonOf(name).OnClick.Raise(); }
};

TEST_F(WindowButtonsTest, ButtonsOpenAndCloseTheirWindows) {
  Click("Open");
  EXPECT_EQ(Stack(), "TA+");
  Click("Open Over");
  EXPECT_EQ(Stack(), "TA+ B+");
  Click("Close");
  EXPECT_EQ(Stack(), "B- TA+");
  Click("Previous");
  // TA fades out before B is shown, so the swap needs frames, unlike the steps above.
  Frames(40);
  Frames(40);
  EXPECT_EQ(Stack(), "TA- B+");
  Click("Close Top");
  // TA is now on top but stays hidden: closing B does not bring back a window that was hidden
  // before.
  EXPECT_EQ(Stack(), "B- TA-");
}

TEST_F(WindowButtonsTest, AButtonThatReplacesItsWindowIsLockedUntilShownAgain) {
  Click("Open");
  EXPECT_FALSE(ButtonOf("Open").Interactable()) << "a closing window cannot be clicked twice";
  Click("Previous");
  EXPECT_FALSE(ButtonOf("Previous").Interactable());
  Click("Open Over");
  EXPECT_TRUE(ButtonOf("Open Over").Interactable()) << "opening over the top locks nothing";
  ButtonOf("Open").Owner().SetActive(false);
  // Becoming active again is what unlocks the button.
  ButtonOf("Open").Owner().SetActive(true);
  EXPECT_TRUE(ButtonOf("Open").Interactable());
}

TEST_F(WindowButtonsTest, AButtonWithoutAWindowLogsAnErrorAndDoesNothing) {
  ExpectErrors();
  Click("Unset");
  EXPECT_TRUE(log.ContainsError("has no window set"));
  EXPECT_EQ(log.CountErrors(), 1u);
  EXPECT_EQ(Stack(), "");
  EXPECT_TRUE(ButtonOf("Unset").Interactable());
}

// Uses the base fixture, so no other scene is loaded first.
TEST_F(WindowsTest, TheLoadOpenerShowsItsWindowOnItsFirstFrame) {
  Load("OnLoad");
  EXPECT_EQ(Stack(), "");
  Frames(1);
  EXPECT_EQ(Stack(), "TA+");
}

}  // namespace
