/*
 * Tests the saw routine of the scripted player on two levels. First the routine is driven alone
 * over a given screen rectangle, and its pointer states are turned into words that can be compared
 * as a list. Then the scripted player saws through the whole sandbox scene, where listeners on the
 * pointer input show that the strokes arrive as drags of one lasting press.
 */
#include "engine/authoring/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/input/PointerInput.h"
#include "game/GameTypes.h"
#include "game/autoplay/SawRoutine.h"
#include "game/autoplay/ScriptedPlayer.h"
#include "game/operations/saw/SawOperation.h"
#include "game/sandbox/OperationSandbox.h"
#include "tests/common/RoutineDriver.h"
#include "tests/common/TestRuntime.h"

#include <string>
#include <vector>

namespace {

class SawAutoplayTest : public Engine::Testing::RuntimeTest {
 protected:
  SawAutoplayTest() {
    RegisterGameAndEngineTypes();
    runtime->DataDir = dir.Path();
    Engine::InstallSceneLoader(*runtime);
  }

  // What the routine did over `frames` frames: "down", "up" or the drag class of each move.
  std::vector<std::string> Run(Autoplay::SawRoutine& saw, const Engine::PixelRect& surface,
                               const std::vector<InputType>& accepted, int frames) {
    // The driver is shared by the routines of a test, so each run sets its own surface.
    driver.Surface = surface;
    std::vector<std::string> seen;
    for (int frame = 0; frame < frames; ++frame) {
      const Engine::PointerState* p =
          driver.Frame([&](const Autoplay::PlanContext& context) { return saw.Plan(accepted, context); });
      EXPECT_NE(p, nullptr);
      // EXPECT doesn't leave the function, and ASSERT can't be used in one that returns a value,
      // so the loop has to end before the null state is read.
      if (p == nullptr) break;
      EXPECT_TRUE(surface.Contains(p->Position)) << frame;
      // Press and release are looked at before the movement, so such a frame gives one word,
      // whatever its delta.
      if (p->Pressed) {
        seen.emplace_back("down");
      } else if (p->Released) {
        seen.emplace_back("up");
      } else {
        seen.emplace_back(p->Delta.x > 0 ? "right" : "left");
      }
    }
    return seen;
  }

  // Called between two routines, so that the next one begins without a finger down; the frame lets
  // the release take effect.
  void LiftFinger() {
    driver.Lift();
    Frames(1);
  }

  Engine::Testing::TempDir dir;
  Engine::Testing::RoutineDriver driver{*runtime};
};

std::vector<std::string> Repeat(const std::string& what, int times) {
  return std::vector<std::string>(times, what);
}

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(SawAutoplayTest, TheRoutineSawsBackAndForthWhenBothWaysCountAndRestartsWhenOnlyOneDoes) {
  const Engine::PixelRect wide{0, 0, 540, 960};
  const int n = Autoplay::SawRoutine::STROKE_FRAMES;
  Autoplay::SawRoutine both;
  // The first accepted direction sets the first stroke. One frame goes to the press and n to each
  // of the three strokes, hence 1 + 3 * n frames.
  EXPECT_EQ(Run(both, wide, {InputType::Right, InputType::Left}, 1 + 3 * n),
            Concat({{"down"}, Repeat("right", n), Repeat("left", n), Repeat("right", n)}))
      << "one press, then strokes that turn without lifting";
  LiftFinger();

  Autoplay::SawRoutine one;
  // UpRight is not the opposite of Right, so there is no counted way back. A cycle is press, n
  // moves and release, n + 2 frames, and two cycles are run.
  EXPECT_EQ(Run(one, wide, {InputType::Right, InputType::UpRight}, 2 * (n + 2)),
            Concat({{"down"}, Repeat("right", n), {"up"}, {"down"}, Repeat("right", n), {"up"}}))
      << "without its opposite the finger lifts and presses again";
  LiftFinger();

  Autoplay::SawRoutine small;
  const Engine::PixelRect tiny{100, 200, 30, 30};  // room for 8 steps of 3 px
  // The narrow surface cuts the stroke to 8 moves: one press, 8 to the left and 8 back make the 17
  // frames.
  EXPECT_EQ(Run(small, tiny, {InputType::Left, InputType::Right}, 1 + 16),
            Concat({{"down"}, Repeat("left", 8), Repeat("right", 8)}));
}

TEST_F(SawAutoplayTest, TheScriptedPlayerSawsTheSandboxCastOpenThroughPointerInput) {
  ASSERT_TRUE(runtime->LoadSceneNow("sandbox/Saw"));
  auto& player = runtime->Service<Autoplay::ScriptedPlayer>();
  std::vector<std::string> lines;
  player.Output = [&](const std::string& line) { lines.push_back(line); };
  int downs = 0, ups = 0;
  UIInput::onPointerDown.Add([&] { ++downs; });
  UIInput::onPointerUp.Add([&] { ++ups; });
  // Set once and kept, so a single drag in each direction during the run is enough.
  bool left = false, right = false;
  UIInput::onDrag.Add([&](InputType type, float) {
    left = left || type == InputType::Left;
    right = right || type == InputType::Right;
  });
  while (!player.AllDone() && !player.OutOfFrames()) Frames(1);
  ASSERT_TRUE(player.AllDone());
  EXPECT_EQ(lines, (std::vector<std::string>{"completed SawOperation 'Cast'"}));
  EXPECT_TRUE(left && right) << "sawn back and forth";
  // Gives the last release a frame to reach its listener before presses and releases are compared.
  Frames(1);
  EXPECT_EQ(downs, 1) << "the finger stays down while the strokes turn";
  EXPECT_EQ(downs, ups);
  auto* sandbox = Engine::SceneManager::FindFirst<OperationSandbox>();
  ASSERT_NE(sandbox, nullptr);
  EXPECT_TRUE(sandbox->Finished());
}

}  // namespace
