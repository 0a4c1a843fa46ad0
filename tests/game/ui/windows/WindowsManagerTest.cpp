#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "tests/game/ui/windows/WindowsTestSupport.h"

#include <sstream>
#include <vector>

namespace {

using namespace WindowsTesting;

class WindowsManagerTest : public WindowsTest {
 protected:
  WindowsManagerTest() { Load("Windows"); }

  // Runs a script of requests: "A" opens A closing the top, "A~" opens it over the top, "<" and
  // "<~" open the previous window with and without closing, "^" closes the top, "xA" closes A.
  void Run(const std::string& script) {
    std::istringstream words(script);
    std::string word;
    while (words >> word) {
      if (word == "<" || word == "<~") {
        manager->OpenPreviousWindow(word == "<");
      } else if (word == "^") {
        manager->CloseCurrentWindow();
      } else if (word[0] == 'x') {
        manager->CloseWindow(Data(word.substr(1)));
      } else if (word.back() == '~') {
        manager->OpenWindow(Data(word.substr(0, word.size() - 1)), false);
      } else {
        manager->OpenWindow(Data(word), true);
      }
    }
  }
  // The alpha the window's fade has reached.
  float Alpha(const std::string& name) { return Find(name)->GetComponent<Engine::Ui::Graphic>()->GetColor().A; }
};

TEST_F(WindowsManagerTest, RequestsStackWindowsByHowRecentlyEachWasOnTop) {
  struct Case {
    const char* Script;
    const char* Stack;
  };
  const std::vector<Case> cases = {
      {"A", "A+"},
      {"A B", "A- B+"},    // opening with closing hides the previous top
      {"A B~", "A+ B+"},   // without closing it stays visible underneath
      {"A B A", "B- A+"},  // a window already in the list moves to the top
      {"A B <", "B- A+"},  // the previous window swaps with the top
      {"A B < <", "A- B+"},
      {"A B~ ^", "B- A+"},  // a closed window goes just below the new top
      {"A B~ ^ <~", "A+ B+"},
      {"A B C xA", "B- A- C+"},  // closing a hidden window puts it below the top at once
      {"A B C xA <", "B- C- A+"},
      {"A xA B", "A- B+"},  // the top is hidden already: the new window shows at once
      {"A ^ ^", "A-"},
      {"A A", "A+"},  // reopening the top with closing shows it again
      {"A <", "A+"},  // fewer than two windows: no previous one
      {"^", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    Load("Windows");
    Run(c.Script);
    EXPECT_EQ(Stack(), c.Stack) << "script '" << c.Script << "'";
  }
}

TEST_F(WindowsManagerTest, CurrentWindowIsTheWindowOfTheLatestRequest) {
  Run("A B~");
  EXPECT_EQ(manager->CurrentWindow(), Find("B")) << "an operation finds its view in the window it just opened";
  Run("xA");
  EXPECT_EQ(manager->CurrentWindow(), Find("A")) << "the window being closed, not the top";
}

TEST_F(WindowsManagerTest, WindowsAreMadeOnceHiddenUnderTheCanvasInstanceAndNamedAfterTheirData) {
  EXPECT_EQ(manager->WindowsCanvas(), nullptr) << "the canvas is made on the first request";
  Run("A B A B");
  Engine::Ui::Canvas* canvas = manager->WindowsCanvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->Owner().Name(), "Windows Canvas");
  EXPECT_EQ(canvas->Owner().ChildCount(), 2u);
  Window* a = Find("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(&a->Owner(), canvas->Owner().Find("A"));
  EXPECT_EQ(a->Data, Data("A"));
}

TEST_F(WindowsManagerTest, OpeningWithClosingShowsTheNewWindowAfterTheTopsClosing) {
  Run("TA");
  Frames(40);
  EXPECT_FLOAT_EQ(Alpha("TA"), 1) << "the fade-in ran on activation";
  Run("TB");
  ASSERT_NE(Find("TB"), nullptr);
  EXPECT_EQ(Stack(), "TA+") << "TB is made hidden and waits for TA's closing";
  EXPECT_FALSE(Find("TB")->Owner().ActiveSelf());
  Frames(20);
  EXPECT_EQ(Stack(), "TA+");
  EXPECT_LT(Alpha("TA"), 1);
  Frames(20);
  EXPECT_EQ(Stack(), "TA- TB+");
  Frames(40);
  EXPECT_FLOAT_EQ(Alpha("TB"), 1);
}

TEST_F(WindowsManagerTest, ReopeningTheTopWithClosingFadesItBackIn) {
  Run("TA");
  Frames(40);
  Run("TA");
  Frames(40);
  Frames(40);
  EXPECT_EQ(Stack(), "TA+");
  EXPECT_FLOAT_EQ(Alpha("TA"), 1) << "the window is visible again, not left faded out";
}

TEST_F(WindowsManagerTest, ASecondRequestDuringAClosingKeepsTheFirstRequestsWindow) {
  Run("TA");
  Frames(40);
  Run("TB");
  Frames(5);
  Run("TC");
  Frames(40);
  Frames(40);
  EXPECT_EQ(Stack(), "TA- TB+ TC+") << "TB was shown by its own request, TC by the second";
  EXPECT_EQ(manager->CurrentWindow(), Find("TC"));
  EXPECT_FLOAT_EQ(Alpha("TC"), 1);
}

TEST_F(WindowsManagerTest, OpeningAWindowWhileItClosesKeepsItOpen) {
  Run("TA");
  Frames(40);
  Run("xTA");
  Frames(5);
  Run("TA~");
  Frames(40);
  Frames(40);
  EXPECT_EQ(Stack(), "TA+") << "the earlier close does not hide the reopened window";
  EXPECT_FLOAT_EQ(Alpha("TA"), 1);
}

TEST_F(WindowsManagerTest, ClosingAHiddenAnimatedWindowTakesEffectAtOnce) {
  Run("TA TB~");
  Frames(40);
  Run("xTA");
  Frames(40);
  EXPECT_EQ(Stack(), "TA- TB+");
  Run("xTA");  // nothing to animate: no closing task is started on a hidden window
  EXPECT_EQ(Stack(), "TA- TB+");
  EXPECT_EQ(manager->CurrentWindow(), Find("TA"));
  Run("<");
  Frames(40);
  Frames(40);
  EXPECT_EQ(Stack(), "TB- TA+");
}

TEST_F(WindowsManagerTest, AnAnimatorWindowHidesAfterItsCloseTimeInRealTimeAlsoWhenPaused) {
  Run("Anim");
  Frames(2);
  auto* animator = Find("Anim")->GetComponent<Engine::Animator>();
  EXPECT_TRUE(animator->GetBool("IsOpen"));
  Engine::Time::SetTimeScale(0);
  Run("xAnim");
  EXPECT_FALSE(animator->GetBool("IsOpen"));
  Frames(27);  // 0.45 s
  EXPECT_EQ(Stack(), "Anim+");
  Frames(6);  // 0.55 s
  EXPECT_EQ(Stack(), "Anim-");
  Run("Anim");
  EXPECT_TRUE(animator->GetBool("IsOpen")) << "shown again, the animator opens it";
}

TEST_F(WindowsManagerTest, BadRequestsAreRefusedWithAnError) {
  ExpectErrors();
  Run("A");
  Run("xB");
  EXPECT_TRUE(log.ContainsError("Окно с именем 'B' не найдено"));
  manager->OpenWindow(nullptr, true);
  manager->CloseWindow(nullptr);
  manager->OpenWindow(Data("Empty"), true);
  EXPECT_EQ(Stack(), "A+");
  EXPECT_EQ(log.CountErrors(), 4u);
}

}  // namespace
