/*
 * Lets the scripted player work through the catheter sandbox scene and checks what is left
 * afterwards. The fixture registers the game's types and installs the scene loader, which the
 * scene needs before it can load; the player then runs frame by frame until it is done or out of
 * frames, reporting each completion through a callback.
 */
#include "engine/authoring/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "game/GameTypes.h"
#include "game/autoplay/ScriptedPlayer.h"
#include "game/operations/catheter/CatheterOperation.h"
#include "game/sandbox/OperationSandbox.h"
#include "tests/common/TestRuntime.h"

#include <string>
#include <vector>

namespace {

class CatheterAutoplayTest : public Engine::Testing::RuntimeTest {
 protected:
  CatheterAutoplayTest() {
    RegisterGameAndEngineTypes();
    runtime->DataDir = dir.Path();
    Engine::InstallSceneLoader(*runtime);
  }

  Engine::Testing::TempDir dir;
};

TEST_F(CatheterAutoplayTest, TheScriptedPlayerGuidesTheCatheterThenStitchesTheCut) {
  ASSERT_TRUE(runtime->LoadSceneNow("sandbox/Catheter"));
  auto& player = runtime->Service<Autoplay::ScriptedPlayer>();
  std::vector<std::string> lines;
  player.Output = [&](const std::string& line) { lines.push_back(line); };
  while (!player.AllDone() && !player.OutOfFrames()) Frames(1);
  // The loop also ends when the frames run out, so a player that got stuck fails here instead of
  // hanging the test.
  ASSERT_TRUE(player.AllDone());
  EXPECT_EQ(lines,
            (std::vector<std::string>{"completed CatheterOperation 'Vessel'", "completed ThreadsOperation 'Suture'"}));
  auto* vessel = Engine::SceneManager::FindFirst<CatheterOperation>();
  ASSERT_NE(vessel, nullptr);
  EXPECT_FALSE(vessel->Tween().IsActive()) << "no tween left on the destroyed catheter";
  EXPECT_FALSE(vessel->Hint()->IsShowing());
  auto* sandbox = Engine::SceneManager::FindFirst<OperationSandbox>();
  ASSERT_NE(sandbox, nullptr);
  EXPECT_EQ(sandbox->CompletedCount(), 2);
}

}  // namespace
