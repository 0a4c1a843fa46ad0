/*
 * Loads the gauze sandbox scene and lets the scripted player finish it through pointer input, one
 * frame at a time. The loop ends when the player is done or out of frames; the checks then tell
 * the two apart and confirm that wiping cleared most of the blood.
 */
#include "engine/authoring/SceneLoader.h"
#include "engine/compute/Compute.h"
#include "engine/core/SceneManager.h"
#include "game/GameTypes.h"
#include "game/autoplay/ScriptedPlayer.h"
#include "game/operations/gauze/BlotWithGauzeOperation.h"
#include "game/sandbox/OperationSandbox.h"
#include "tests/common/TestRuntime.h"

#include <string>
#include <vector>

namespace {

class GauzeAutoplayTest : public Engine::Testing::RuntimeTest {
 protected:
  GauzeAutoplayTest() {
    RegisterGameAndEngineTypes();
    runtime->DataDir = dir.Path();
    Engine::InstallSceneLoader(*runtime);
  }
  Engine::Testing::TempDir dir;
};

TEST_F(GauzeAutoplayTest, TheScriptedPlayerBlotsTheSandboxWoundCleanThroughPointerInput) {
  ASSERT_TRUE(runtime->LoadSceneNow("sandbox/Gauze"));
  auto& player = runtime->Service<Autoplay::ScriptedPlayer>();
  std::vector<std::string> lines;
  player.Output = [&](const std::string& line) { lines.push_back(line); };
  int drags = 0;
  UIInput::onDrag.Add([&](InputType, float) { ++drags; });
  auto* blot = Engine::SceneManager::FindFirst<BlotWithGauzeOperation>();
  ASSERT_NE(blot, nullptr);
  float shareBeforeCompletion = 0;
  while (!player.AllDone() && !player.OutOfFrames()) {
    // The copying thread's work made here, so the run does not depend on its timing.
    runtime->Service<Engine::Compute::ComputeDevice>().FinishCopies();
    // Keeps the last share read while monitoring, since the completion ends the monitor.
    if (blot->Painter() != nullptr && blot->IsMonitoring()) shareBeforeCompletion = blot->MeasuredProgress();
    Frames(1);
  }
  ASSERT_TRUE(player.AllDone());
  EXPECT_EQ(lines, (std::vector<std::string>{"completed BlotWithGauzeOperation 'Blot'"}));
  EXPECT_GT(drags, 0) << "wiped, not tapped";
  // The measured share at which progress reaches CompletePercent: with a start of 0.5 and 0.8 to
  // complete, 0.5 + 0.8 * 0.3 = 0.74, and the check asks for more than 0.62.
  const float goal =
      blot->StartProgress() + blot->CompletePercent() * (blot->CompletePercent() - blot->StartProgress());
  EXPECT_GT(shareBeforeCompletion, (blot->StartProgress() + goal) / 2)
      << "the wipes themselves cleared the blood most of the way before the completion";
  EXPECT_NEAR(blot->Progress(), 1.0f, 1e-6f);
}

}  // namespace
