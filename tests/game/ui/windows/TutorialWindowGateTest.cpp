#include "engine/input/PointerInput.h"
#include "engine/sdk/Analytics.h"
#include "game/ui/windows/TutorialWindowGate.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using DarirUreDuvideder::UserInterfaceManager::IWindowsManager;
using DarirUreDuvideder::UserInterfaceManager::TutorialWindowGate;
using DarirUreDuvideder::UserInterfaceManager::Window;
using DarirUreDuvideder::UserInterfaceManager::WindowData;

class CountingWindows : public IWindowsManager {
 public:
  Window* CurrentWindow() const override { return nullptr; }
  void Setup(Engine::Di::Container&, Engine::Ref<Engine::Ui::Canvas>) override {}
  // Records closeLast in the text, so a gate that closed the window beneath would give "open
  // closing" and fail the comparisons.
  void OpenWindow(const std::shared_ptr<WindowData>&, bool closeLast) override {
    Calls.push_back(closeLast ? "open closing" : "open");
  }
  void OpenPreviousWindow(bool) override {}
  void CloseWindow(const std::shared_ptr<WindowData>&) override { Calls.push_back("close"); }
  void CloseCurrentWindow() override {}
  std::vector<std::string> Calls;
};

class TutorialWindowGateTest : public Engine::Testing::RuntimeTest {
 protected:
  TutorialWindowGateTest() {
    data->SetAssetIdentity("windows/HowTo.window.json", "HowTo");
    // The handler reaches the gate through the fixture, so it goes on working after a test assigns
    // a fresh gate.
    runtime->AddPhaseHandler(Engine::FramePhase::Tasks, [this] {
      if (gate.Update(*runtime)) closedAt = runtime->GetClock().Time;
    });
  }
  Engine::PointerInput& Pointer() { return runtime->Service<Engine::PointerInput>(); }
  // Runs frames of 1/60 s until `seconds` of game time have passed since the gate opened.
  void RunUntil(double seconds) {
    while (runtime->GetClock().Time - openedAt < seconds - 1e-9) Frames(1);
  }
  void Open() {
    openedAt = runtime->GetClock().Time;
    gate.Open(*runtime, windows, data);
  }

  std::shared_ptr<CountingWindows> windows = std::make_shared<CountingWindows>();
  std::shared_ptr<WindowData> data = std::make_shared<WindowData>();
  TutorialWindowGate gate;
  double openedAt = 0;
  // Stays -1 until the gate closes on a press in Update; a direct Close does not set it.
  double closedAt = -1;
};

TEST_F(TutorialWindowGateTest, OnlyANewPressAfterTheReadingTimeClosesIt) {
  struct Case {
    const char* What;
    bool HeldAtOpen;  // the finger that opened it is still down
    double PressAt;   // seconds after opening a new press begins (negative: none)
    bool Closes;
  };
  const Case cases[] = {
      {"the finger that opened it, held on", true, -1, false},
      {"a tap while it is being read", false, 0.5, false},
      {"a tap in the frame it opens", false, 0, false},
      {"a press once it could be read", false, 0.9, true},
      {"a new press after lifting the opening finger", true, 1.2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    gate = TutorialWindowGate();
    windows->Calls.clear();
    closedAt = -1;
    if (c.HeldAtOpen) {
      // The press gets a frame of its own before Open, so the gate meets a finger that is already
      // down.
      Pointer().PointerDown(0, {10, 10});
      Frames(1);
    }
    Open();
    ASSERT_TRUE(gate.IsOpen());
    if (c.PressAt >= 0) {
      if (c.HeldAtOpen) {
        Pointer().PointerUp(0, {10, 10});
        // Lets a frame see the lifted finger. Without it the up and the next down would fall into
        // the same frame.
        Frames(1);
      }
      // For 0 no frame runs here, so the press lands in the very frame the window opens.
      RunUntil(c.PressAt);
      Pointer().PointerDown(0, {20, 20});
      Frames(1);
      Pointer().PointerUp(0, {20, 20});
    }
    // Runs well past the reading time, so an early tap or a held finger that closed the window
    // late would be noticed.
    RunUntil(2.0);
    EXPECT_EQ(gate.IsOpen(), !c.Closes);
    EXPECT_EQ(gate.WasClosed(), c.Closes);
    EXPECT_EQ(windows->Calls,
              c.Closes ? (std::vector<std::string>{"open", "close"}) : (std::vector<std::string>{"open"}));
    if (c.Closes) {
      EXPECT_GE(closedAt - openedAt, TutorialWindowGate::MIN_OPEN_SECONDS);
    }
    // In the first case the finger is still down at this point; lifting it keeps it from leaking
    // into the next case.
    Pointer().PointerUp(0, {10, 10});  // an up for a pointer that is not down is no error
    Frames(1);
  }
}

TEST_F(TutorialWindowGateTest, ItsBeginAndCompleteAreTracedWithTheSecondsItWasOpen) {
  Open();
  gate.Open(*runtime, windows, data);  // already open: nothing more
  RunUntil(1.0);
  Pointer().PointerDown(0, {20, 20});
  // The first frame closes the gate and the second shows that the press still held does not close
  // it again.
  Frames(2);
  gate.Close(*runtime);  // already closed: nothing more
  EXPECT_EQ(windows->Calls, (std::vector<std::string>{"open", "close"}));

  const auto& events = runtime->Service<Engine::Sdk::Analytics>().Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].Name, "tutorial");
  EXPECT_EQ(events[0].Field("status")->Text, "begin");
  EXPECT_EQ(events[0].Field("name")->Text, "HowTo");
  EXPECT_EQ(events[0].Field("seconds")->Number, 0);
  EXPECT_EQ(events[1].Field("status")->Text, "complete");
  EXPECT_EQ(events[1].Field("name")->Text, "HowTo");
  // The press comes after the frame that reaches 1.0 s and is handled one frame later, at about
  // 1.017 s. The tolerance is much smaller than a frame, so closing a frame off would fail.
  EXPECT_NEAR(events[1].Field("seconds")->Number, 1.0 + 1.0 / 60, 0.002);
}

TEST_F(TutorialWindowGateTest, ClosingEarlyByItsOwnerStillEndsItOnce) {
  Open();
  // Three frames are 0.05 s, far below the reading time: that limit applies to presses, not to a
  // Close by the owner.
  Frames(3);
  gate.Close(*runtime);
  gate.Close(*runtime);
  EXPECT_EQ(windows->Calls, (std::vector<std::string>{"open", "close"}));
  EXPECT_TRUE(gate.WasClosed());
  EXPECT_EQ(runtime->Service<Engine::Sdk::Analytics>().Events().size(), 2u);
}

}  // namespace
