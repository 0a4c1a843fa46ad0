/*
 * Runs the sandbox X-ray scene with the scripted player, one frame at a time, and checks that the
 * scan's three spots finish in index order and that the player reports a single completed
 * operation.
 */
#include "engine/authoring/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "game/GameTypes.h"
#include "game/autoplay/ScriptedPlayer.h"
#include "game/operations/xray/XRayOperation.h"
#include "tests/common/TestRuntime.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class XRayAutoplayTest : public Engine::Testing::RuntimeTest {
 protected:
  XRayAutoplayTest() {
    RegisterGameAndEngineTypes();
    // Members are built before the constructor body runs, so the directory already exists here.
    runtime->DataDir = dir.Path();
    Engine::InstallSceneLoader(*runtime);
  }
  Engine::Testing::TempDir dir;
};

TEST_F(XRayAutoplayTest, TheScriptedPlayerReadsTheSandboxSpotsOneByOneInOrder) {
  ASSERT_TRUE(runtime->LoadSceneNow("sandbox/XRay"));
  auto& player = runtime->Service<Autoplay::ScriptedPlayer>();
  std::vector<std::string> lines;
  player.Output = [&](const std::string& line) { lines.push_back(line); };
  auto* scan = Engine::SceneManager::FindFirst<XRayOperation>();
  ASSERT_NE(scan, nullptr);
  std::vector<int> readOrder;
  // Running out of frames also ends the loop, so a stalled player fails the AllDone assertion
  // below instead of hanging.
  while (!player.AllDone() && !player.OutOfFrames()) {
    Frames(1);
    for (int i = 0; i < scan->TargetCount(); ++i) {
      const IScanSpot* spot = scan->TargetAt(i);
      // A finished spot can still read 1 on later frames; the search records each index once, at
      // first sight.
      if (spot != nullptr && spot->Progress() >= 1 &&
          std::find(readOrder.begin(), readOrder.end(), i) == readOrder.end())
        readOrder.push_back(i);
    }
  }
  ASSERT_TRUE(player.AllDone());
  EXPECT_EQ(lines, (std::vector<std::string>{"completed XRayOperation 'X-Ray Scan'"}));
  EXPECT_EQ(readOrder, (std::vector<int>{0, 1, 2}));
}

}  // namespace
