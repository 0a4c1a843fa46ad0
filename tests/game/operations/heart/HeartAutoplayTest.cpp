/*
 * Loads the sandbox heart scene and lets the scripted player work through it one frame at a time,
 * with the test as a bystander. After each frame the test samples the operation's spots and its
 * monitor, and listeners collect the player's output lines and the drag distance. The checks at
 * the end compare these records with the expected order of events.
 */
#include "engine/authoring/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/di/ProjectContext.h"
#include "engine/input/PointerInput.h"
#include "game/GameTypes.h"
#include "game/autoplay/ScriptedPlayer.h"
#include "game/device/AudioManager.h"
#include "game/operations/circular/CircularMovementOperation.h"
#include "game/operations/heart/HeartRhythmOperation.h"
#include "game/operations/heart/HeartView.h"
#include "game/operations/heart/ScanTarget.h"
#include "game/sandbox/OperationSandbox.h"
#include "tests/common/TestRuntime.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class HeartAutoplayTest : public Engine::Testing::RuntimeTest {
 protected:
  HeartAutoplayTest() {
    RegisterGameAndEngineTypes();
    // Members are built before the constructor body runs, so the temporary directory has its path
    // by now.
    runtime->DataDir = dir.Path();
    Engine::InstallSceneLoader(*runtime);
    (void)runtime->Service<Engine::Di::ProjectContext>();  // the scene contexts hang below it
  }

  Engine::Testing::TempDir dir;
};

TEST_F(HeartAutoplayTest, TheScriptedPlayerScansTheSpotsInOrderThenRubsUntilTheShock) {
  ASSERT_TRUE(runtime->LoadSceneNow("sandbox/Heart"));
  auto& player = runtime->Service<Autoplay::ScriptedPlayer>();
  std::vector<std::string> lines;
  player.Output = [&](const std::string& line) { lines.push_back(line); };
  auto* heart = Engine::SceneManager::FindFirst<HeartRhythmOperation>();
  ASSERT_NE(heart, nullptr);
  std::vector<std::string> readOrder;
  std::vector<const ScanTarget*> read;
  bool beatSeen = false;
  const HeartView* monitor = nullptr;
  float rubbed = 0;
  // Sums the drags of the whole run, so the last check compares it with the needed rubbing
  // distance as a lower bound.
  UIInput::onDrag.Add([&](InputType, float delta) { rubbed += delta; });
  // The frame limit keeps a stuck run from looping forever; the AllDone check after the loop tells
  // the two exits apart.
  while (!player.AllDone() && !player.OutOfFrames()) {
    Frames(1);
    for (const auto& spot : heart->Targets()) {
      if (!spot || spot->Progress() < 1) continue;
      // A spot stays at progress 1 on later frames, so the search keeps just its first sighting
      // and readOrder has no duplicates.
      if (std::find(read.begin(), read.end(), spot.Get()) != read.end()) continue;
      read.push_back(spot.Get());
      readOrder.push_back(spot->Owner().Name());
    }
    if (const HeartView* view = heart->View(); view != nullptr && heart->IsLogicRunning()) {
      // Latched, because the trace may be back to flat by the next sample.
      beatSeen = beatSeen || view->ShownTrace() == view->ActiveTrace();
      if (monitor == nullptr) {
        monitor = view;
        // The window the windows manager made is injected from the scene's container.
        EXPECT_EQ(view->SoundPlayer(), Engine::SceneManager::FindFirst<AudioManager>())
            << "the monitor plays through the scene's sound player";
        // Needed besides the equality above, which would also hold if both sides were null.
        EXPECT_NE(view->SoundPlayer(), nullptr);
      }
    }
  }
  ASSERT_TRUE(player.AllDone());
  EXPECT_EQ(lines, (std::vector<std::string>{"completed HeartRhythmOperation 'Heart Scan'",
                                             "completed CircularMovementOperation 'Shock'"}));
  EXPECT_EQ(readOrder, (std::vector<std::string>{"Spot 1", "Spot 2", "Spot 3"})) << "each spot read in turn";
  EXPECT_TRUE(beatSeen) << "the monitor beat while a spot was read";
  auto* rub = Engine::SceneManager::FindFirst<CircularMovementOperation>(true);
  ASSERT_NE(rub, nullptr);
  EXPECT_GE(rub->Progress(), 1);
  EXPECT_GE(rubbed, rub->NeedDistance());
}

}  // namespace
