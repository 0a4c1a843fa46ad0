/*
 * Lets the scripted player work through the sandbox suction scene by itself and checks its report,
 * the progress, the time taken and that no finger stays down.
 */
#include "engine/authoring/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/input/PointerInput.h"
#include "game/GameTypes.h"
#include "game/autoplay/ScriptedPlayer.h"
#include "game/operations/suction/SuctionOperation.h"
#include "tests/common/TestRuntime.h"

#include <string>
#include <vector>

namespace {

class SuctionRoutineTest : public Engine::Testing::RuntimeTest {
 protected:
  SuctionRoutineTest() {
    // Types have to be registered and the data directory set before a scene is loaded.
    RegisterGameAndEngineTypes();
    runtime->DataDir = dir.Path();
    Engine::InstallSceneLoader(*runtime);
  }

  Engine::Testing::TempDir dir;
};

TEST_F(SuctionRoutineTest, HoldsTheTubeOverThePoolUntilItIsSuckedAway) {
  ASSERT_TRUE(runtime->LoadSceneNow("sandbox/Suction"));
  auto& player = runtime->Service<Autoplay::ScriptedPlayer>();
  std::vector<std::string> lines;
  // Set before the first frame, so the comparison below sees every line the player reports.
  player.Output = [&](const std::string& line) { lines.push_back(line); };
  int frames = 0;
  while (!player.AllDone() && !player.OutOfFrames()) {
    Frames(1);
    ++frames;
  }
  // The loop also ends when the frames run out; this tells the two apart.
  ASSERT_TRUE(player.AllDone());
  EXPECT_EQ(lines, (std::vector<std::string>{"completed SuctionOperation 'Bleeding Wound'"}));
  auto* suction = Engine::SceneManager::FindFirst<SuctionOperation>();
  ASSERT_NE(suction, nullptr);
  EXPECT_GE(suction->Progress(), 1);
  // 2 s of suction, plus the glide from the spawn point to the pool.
  EXPECT_LT(frames, 60 * 4);
  Frames(2);
  EXPECT_TRUE(runtime->Service<Engine::PointerInput>().Pointers().empty()) << "the finger was lifted";
}

}  // namespace
