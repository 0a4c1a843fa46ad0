#include "app/CommandLine.h"
#include "app/Game.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/core/Files.h"
#include "engine/core/SceneManager.h"
#include "engine/input/PointerInput.h"
#include "game/GameTypes.h"
#include "game/autoplay/ScriptedPlayer.h"
#include "game/operations/stroke/SwipeOperation.h"
#include "game/sandbox/OperationSandbox.h"
#include "game/save/GameSaver.h"
#include "tests/common/SaveFile.h"
#include "tests/common/TestRuntime.h"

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
  ~AutoplayTest() override { UIInput::ResetEvents(); }

  Autoplay::ScriptedPlayer& Player() {
    auto& player = runtime->Service<Autoplay::ScriptedPlayer>();
    player.Output = [this](const std::string& line) { lines.push_back(line); };
    return player;
  }
  // Frames until the player is done or out of frames; the number of frames run.
  int RunUntilDone(Autoplay::ScriptedPlayer& player) {
    int frames = 0;
    while (!player.AllDone() && !player.OutOfFrames()) {
      Frames(1);
      ++frames;
    }
    return frames;
  }

  Engine::Testing::TempDir dir;
  std::vector<std::string> lines;
};

TEST_F(AutoplayTest, CutsBothIncisionsOfTheSandboxThroughPointerInput) {
  ASSERT_TRUE(runtime->LoadSceneNow("sandbox/Scalpel"));
  auto& player = Player();
  // Watch what the player does: it must only ever press, drag and lift.
  int downs = 0, ups = 0;
  UIInput::onPointerDown.Add([&] { ++downs; });
  UIInput::onPointerUp.Add([&] { ++ups; });
  std::vector<InputType> directions;
  UIInput::onDrag.Add([&](InputType type, float magnitude) {
    directions.push_back(type);
    EXPECT_LE(magnitude, 3);
  });

  const int frames = RunUntilDone(player);
  ASSERT_TRUE(player.AllDone()) << "gave up after " << frames << " frames";
  EXPECT_EQ(player.Completed(), (std::vector<std::string>{"ScalpelOperation", "ShaderScalpelOperation"}));
  EXPECT_EQ(lines, (std::vector<std::string>{"completed ScalpelOperation 'Incision A'",
                                             "completed ShaderScalpelOperation 'Incision B'"}));
  auto* sandbox = Engine::SceneManager::FindFirst<OperationSandbox>();
  ASSERT_NE(sandbox, nullptr);
  EXPECT_TRUE(sandbox->Finished());
  EXPECT_EQ(sandbox->CompletedCount(), 2);
  // Each cut was made with its own first accepted direction.
  ASSERT_FALSE(directions.empty());
  EXPECT_EQ(directions.front(), InputType::Right);
  EXPECT_EQ(directions.back(), InputType::Down);

  // The last lift lands on the next frame; after that it plays no more.
  Frames(1);
  EXPECT_GE(downs, 2);
  EXPECT_EQ(downs, ups) << "every press is lifted again";
  const std::size_t drags = directions.size();
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    EXPECT_EQ(runtime->Service<Engine::PointerInput>().PendingEventCount(), 0u);
  }
  EXPECT_EQ(directions.size(), drags);
  EXPECT_EQ(downs, ups);
}

TEST_F(AutoplayTest, GivesUpWhenTheFrameBudgetRunsOut) {
  ExpectErrors();
  ASSERT_TRUE(runtime->LoadSceneNow("sandbox/Scalpel"));
  auto& player = Player();
  player.FrameBudget = 30;
  const int frames = RunUntilDone(player);
  EXPECT_EQ(frames, 30);
  EXPECT_TRUE(player.OutOfFrames());
  EXPECT_FALSE(player.AllDone());
  EXPECT_TRUE(log.ContainsError("gave up after 30 frames"));
  auto* sandbox = Engine::SceneManager::FindFirst<OperationSandbox>();
  ASSERT_NE(sandbox, nullptr);
  EXPECT_NE(sandbox->Current(), nullptr) << "the first incision is still running";
}

TEST_F(AutoplayTest, SwipeStrokesStayOnTheSurfaceAndStartOverBeforeItsEdge) {
  auto& input = runtime->Service<Engine::PointerInput>();
  Autoplay::SwipeRoutine swipe;
  const Engine::PixelRect surface{100, 200, 30, 30};
  std::vector<std::string> seen;
  for (int frame = 0; frame < 22; ++frame) {
    swipe.Step(input, surface, InputType::UpRight);
    Frames(1);
    const Engine::PointerState* p = input.Find(0);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(surface.Contains(p->Position)) << frame;
    seen.push_back(p->Pressed ? "down" : p->Released ? "up" : "move");
    if (!p->Pressed && !p->Released) {
      EXPECT_EQ(p->Delta, (Engine::Vec2{3, 3})) << frame;
    }
  }
  // Presses 12 px back from the centre, drags 3 px a frame up to 12 px past it, lifts, again.
  std::vector<std::string> stroke = {"down"};
  for (int i = 0; i < 8; ++i) stroke.push_back("move");
  stroke.push_back("up");
  std::vector<std::string> expected = stroke;
  expected.insert(expected.end(), stroke.begin(), stroke.end());
  expected.push_back("down");
  expected.push_back("move");
  EXPECT_EQ(seen, expected);
  swipe.Release(input);
  Frames(1);
  EXPECT_TRUE(input.Find(0) == nullptr || input.Find(0)->Released);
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
  UIInput::ResetEvents();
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
  UIInput::ResetEvents();
  return status;
}

std::vector<std::string> LevelLines(const std::string& out) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    const std::string line = out.substr(start, end == std::string::npos ? std::string::npos : end - start);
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
