/*
 * Plays the stapler sandbox from start to end with the scripted player and checks what it reports.
 * The fixture registers the types and installs the scene loader, which the test needs before it
 * can load the scene by name. Frames run until the player is done or out of its frame budget, so a
 * stuck operation fails instead of hanging.
 */
#include "engine/authoring/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "game/GameTypes.h"
#include "game/autoplay/ScriptedPlayer.h"
#include "game/operations/tap/IncisionStaplerOperation.h"
#include "game/sandbox/OperationSandbox.h"
#include "tests/common/TestRuntime.h"

#include <string>
#include <vector>

namespace {

class StapleRoutineTest : public Engine::Testing::RuntimeTest {
 protected:
  StapleRoutineTest() {
    RegisterGameAndEngineTypes();
    runtime->DataDir = dir.Path();
    Engine::InstallSceneLoader(*runtime);
  }

  Engine::Testing::TempDir dir;
};

TEST_F(StapleRoutineTest, CutsThenStaplesTheSandboxThroughPointerInput) {
  ASSERT_TRUE(runtime->LoadSceneNow("sandbox/Stapler"));
  auto& player = runtime->Service<Autoplay::ScriptedPlayer>();
  std::vector<std::string> lines;
  // Collects the reports in order, so the comparison also proves that the cut came before the
  // staples.
  player.Output = [&](const std::string& line) { lines.push_back(line); };
  int ups = 0;
  UIInput::onPointerUp.Add([&] { ++ups; });
  while (!player.AllDone() && !player.OutOfFrames()) Frames(1);

  ASSERT_TRUE(player.AllDone());
  EXPECT_EQ(lines, (std::vector<std::string>{"completed ScalpelOperation 'Incision A'",
                                             "completed IncisionStaplerOperation 'Incision Staples'"}));
  auto* stapler = Engine::SceneManager::FindFirst<IncisionStaplerOperation>();
  ASSERT_NE(stapler, nullptr);
  EXPECT_EQ(stapler->TapCounter(), static_cast<int>(stapler->Clamps().size())) << "one step per staple";
  for (const auto& staple : stapler->Clamps()) EXPECT_TRUE(staple->Owner().ActiveSelf()) << staple->Owner().Name();
  // With 4 staples, for example, this allows 28 lifts.
  EXPECT_LE(ups, 2 * static_cast<int>(stapler->Clamps().size()) + 20) << "it waits for each step instead of tapping on";
}

}  // namespace
