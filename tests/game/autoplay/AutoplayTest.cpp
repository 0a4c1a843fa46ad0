#include "app/CommandLine.h"
#include "app/Game.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/core/Files.h"
#include "engine/core/SceneManager.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/autoplay/ScriptedPlayer.h"
#include "game/autoplay/SwipeRoutine.h"
#include "game/boot/ProjectSetup.h"
#include "game/operations/stroke/SwipeOperation.h"
#include "game/sandbox/OperationSandbox.h"
#include "game/save/GameSaver.h"
#include "game/ui/windows/Window.h"
#include "game/ui/windows/WindowData.h"
#include "tests/common/SaveFile.h"
#include "tests/common/TestRuntime.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class AutoplayTest : public Engine::Testing::RuntimeTest {
 protected:
  AutoplayTest() {
    RegisterGameAndEngineTypes();
    runtime->DataDir = dir.Path();
    Engine::InstallSceneLoader(*runtime);
  }

  Autoplay::ScriptedPlayer& Player() {
    auto& player = runtime->Service<Autoplay::ScriptedPlayer>();
    // The callback captures the fixture and gets each line without a newline; the headless run
    // prints the same text with one.
    player.Output = [this](const std::string& line) { lines.push_back(line); };
    return player;
  }
  // Frames until the player is done or out of frames; the number of frames run.
  int RunUntilDone(Autoplay::ScriptedPlayer& player) {
    int frames = 0;
    // Both conditions are tested before each frame, so a finished player costs no frame and a
    // stuck one still ends the loop once its budget is spent.
    while (!player.AllDone() && !player.OutOfFrames()) {
      Frames(1);
      ++frames;
    }
    return frames;
  }

  Engine::Testing::TempDir dir;
  std::vector<std::string> lines;
};

TEST_F(AutoplayTest, CutsBothIncisionsOfTheSandboxThroughPointerInputAtAHandsPace) {
  ASSERT_TRUE(runtime->LoadSceneNow("sandbox/Scalpel"));
  auto& player = Player();
  auto* sandbox = Engine::SceneManager::FindFirst<OperationSandbox>();
  ASSERT_NE(sandbox, nullptr);
  // Watch what the player does: it must only ever press, drag and lift.
  int downs = 0, ups = 0;
  std::vector<int> strokeMoves;  // drag frames of each press
  UIInput::onPointerDown.Add([&] {
    ++downs;
    strokeMoves.push_back(0);
  });
  UIInput::onPointerUp.Add([&] { ++ups; });
  int drags = 0;
  UIInput::onDrag.Add([&](InputType type, float magnitude) {
    ++drags;
    if (!strokeMoves.empty()) ++strokeMoves.back();
    // The surface caps what one frame counts; a hand's stroke may move faster than that.
    const UIInput* surface = Engine::SceneManager::FindFirst<UIInput>();
    ASSERT_NE(surface, nullptr);
    EXPECT_LE(magnitude, surface->CapInWindowPixels() + 1e-4f);
    // Every stroke runs a way the running cut accepts.
    const auto* cut = dynamic_cast<const SwipeOperation*>(sandbox->Current());
    ASSERT_NE(cut, nullptr);
    EXPECT_NE(std::find(cut->InputTypes().begin(), cut->InputTypes().end(), type), cut->InputTypes().end())
        << cut->Owner().Name();
  });

  auto& input = runtime->Service<Engine::PointerInput>();
  while (!player.AllDone() && !player.OutOfFrames()) {
    Frames(1);
    // A held finger stays on the input surface.
    const Engine::PointerState* p = input.Find(0);
    const UIInput* surface = Engine::SceneManager::FindFirst<UIInput>();
    ASSERT_NE(surface, nullptr);
    if (p != nullptr && p->Held) {
      EXPECT_TRUE(surface->GetComponent<Engine::Ui::RectTransform>()->ScreenRect().Contains(p->Position))
          << p->Position.x << "," << p->Position.y;
    }
  }
  ASSERT_TRUE(player.AllDone()) << "gave up after " << player.Frames() << " frames";
  EXPECT_EQ(player.Completed(), (std::vector<std::string>{"ScalpelOperation", "ShaderScalpelOperation"}));
  EXPECT_EQ(lines, (std::vector<std::string>{"completed ScalpelOperation 'Incision A'",
                                             "completed ShaderScalpelOperation 'Incision B'"}));
  EXPECT_TRUE(sandbox->Finished());
  EXPECT_EQ(sandbox->CompletedCount(), 2);
  // One stroke of about half a second per cut: the cut completes before the stroke's end (the
  // sandbox's incisions need 0.85 of their length), and the rest of that stroke counts nothing.
  ASSERT_EQ(strokeMoves.size(), 2u) << ::testing::PrintToString(strokeMoves);
  for (const int moves : strokeMoves) {
    EXPECT_GE(moves, Autoplay::SwipeRoutine::STROKE_FRAMES * 3 / 4);
    EXPECT_LE(moves, Autoplay::SwipeRoutine::STROKE_FRAMES);
  }

  // The last lift lands on the next frame; after that it plays no more.
  Frames(1);
  EXPECT_EQ(downs, ups) << "every press is lifted again";
  const int dragsAtEnd = drags;
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    EXPECT_EQ(input.PendingEventCount(), 0u);
  }
  EXPECT_EQ(drags, dragsAtEnd);
  EXPECT_EQ(downs, ups);
}

// A person reads a tutorial window before tapping it away: the first press while it is up comes
// at least 0.8 s of game time after it opened, and that press closes it.
class TutorialAutoplayTest : public AutoplayTest, public testing::WithParamInterface<const char*> {};

TEST_P(TutorialAutoplayTest, ReadsTheTutorialWindowBeforeTappingItAway) {
  using DarirUreDuvideder::UserInterfaceManager::Window;
  {
    // The project's services, the windows manager among them, as the executable installs them.
    ASSERT_TRUE(CodeBase::Infrastructure::InstallProjectContext(*runtime));
    ASSERT_TRUE(runtime->LoadSceneNow(GetParam()));
    auto& player = Player();
    auto& input = runtime->Service<Engine::PointerInput>();
    double openedAt = -1;
    double pressedAt = -1;
    bool closed = false;
    bool wasOpen = false;
    for (int frame = 0; frame < 36000 && !player.AllDone(); ++frame) {
      Frames(1);
      const double now = runtime->GetClock().Time;
      std::vector<Window*> windows;
      Engine::SceneManager::FindAll(windows);
      const bool open = std::any_of(windows.begin(), windows.end(), [](const Window* w) {
        return w->Data && w->Data->AssetName().find("Tutorial") != std::string::npos && !w->IsClosing();
      });
      if (open && openedAt < 0) openedAt = now;
      // A press lands in a frame that began with the window up (it may close in that same frame).
      const Engine::PointerState* p = input.Find(0);
      if (wasOpen && p != nullptr && p->Pressed && pressedAt < 0) pressedAt = now;
      if (!open && pressedAt >= 0) closed = true;
      wasOpen = open;
    }
    ASSERT_TRUE(player.AllDone());
    ASSERT_GE(openedAt, 0) << "no tutorial window opened";
    ASSERT_GE(pressedAt, 0) << "never tapped away";
    EXPECT_GE(pressedAt - openedAt, 0.8);
    EXPECT_LT(pressedAt - openedAt, 1.5) << "then tapped soon";
    EXPECT_TRUE(closed);
  }
}

INSTANTIATE_TEST_SUITE_P(Sandboxes, TutorialAutoplayTest, testing::Values("sandbox/XRay", "sandbox/Gauze"));

TEST_F(AutoplayTest, GivesUpWhenTheFrameBudgetRunsOut) {
  // Giving up is logged as an error, so the test announces errors before it provokes one.
  ExpectErrors();
  ASSERT_TRUE(runtime->LoadSceneNow("sandbox/Scalpel"));
  auto& player = Player();
  player.FrameBudget = 30;
  const int frames = RunUntilDone(player);
  // Exactly 30: the player reports itself out of frames as soon as the last budgeted frame has
  // run, not one frame later.
  EXPECT_EQ(frames, 30);
  EXPECT_TRUE(player.OutOfFrames());
  EXPECT_FALSE(player.AllDone());
  EXPECT_TRUE(log.ContainsError("gave up after 30 frames"));
  auto* sandbox = Engine::SceneManager::FindFirst<OperationSandbox>();
  ASSERT_NE(sandbox, nullptr);
  EXPECT_NE(sandbox->Current(), nullptr) << "the first incision is still running";
}

// The executable's own path: scrubin --headless --scene sandbox/Scalpel --autoplay.
TEST(AutoplayRunTest, HeadlessSandboxRunPrintsEachCompletionAndExitsZero) {
  RegisterGameAndEngineTypes();
  Engine::Testing::TempDir dir;
  const App::ParseResult parsed =
      App::ParseCommandLine({"--headless", "--scene", "sandbox/Scalpel", "--autoplay", "--data-dir", dir.Path()});
  ASSERT_TRUE(parsed.Error.empty()) << parsed.Error;
  testing::internal::CaptureStdout();
  const int status = App::Run(parsed.Values);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "completed ScalpelOperation 'Incision A'\ncompleted ShaderScalpelOperation 'Incision B'\n");
}

}  // namespace

namespace {

int RunGame(const std::vector<std::string>& args, std::string& out) {
  const App::ParseResult parsed = App::ParseCommandLine(args);
  EXPECT_TRUE(parsed.Error.empty()) << parsed.Error;
  testing::internal::CaptureStdout();
  const int status = App::Run(parsed.Values);
  out = testing::internal::GetCapturedStdout();
  return status;
}

std::vector<std::string> LevelLines(const std::string& out) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    const std::string line = out.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Keeps lines that start with "level " and cuts them at the first colon, dropping any details
    // after it. A line without a colon is kept whole, since find then gives npos.
    if (line.rfind("level ", 0) == 0) lines.push_back(line.substr(0, line.find(':')));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// The whole game from the first scene: boot, the start button, each level's operations and the
// next-level button, through pointer input only; a second run on the same data goes on from there.
TEST(AutoplayRunTest, PlaysLevelsFromTheStartButtonAndContinuesWhereTheSaveLeftOff) {
  RegisterGameAndEngineTypes();
  Engine::Testing::TempDir dir;
  std::string out;
  ASSERT_EQ(RunGame({"--headless", "--autoplay", "--levels", "3", "--data-dir", dir.Path()}, out), 0) << out;
  EXPECT_EQ(LevelLines(out), (std::vector<std::string>{"level 1 completed", "level 2 completed", "level 3 completed"}));
  EXPECT_NE(Engine::Testing::ReadSaveText(dir.Path() + "/Prog/SData.json").find("\"LevelIndex\":3"), std::string::npos);

  ASSERT_EQ(RunGame({"--headless", "--autoplay", "--levels", "2", "--data-dir", dir.Path()}, out), 0) << out;
  EXPECT_EQ(LevelLines(out), (std::vector<std::string>{"level 4 completed", "level 5 completed"}));
}

}  // namespace
