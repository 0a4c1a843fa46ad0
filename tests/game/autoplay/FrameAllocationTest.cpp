// Frames allocate nothing once the scene is up: the hub left alone, and the scripted player
// cutting in the sandbox (every frame between an operation's start and its completion). Frames
// are built and compared by the renderer (a counting null backend), so drawing is covered too.
// Objects made or destroyed when an operation starts or ends are not per-frame work.
#include "engine/authoring/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RenderSystem.h"
#include "game/GameTypes.h"
#include "game/autoplay/ScriptedPlayer.h"
#include "game/autoplay/SwipeRoutine.h"
#include "game/boot/ProjectSetup.h"
#include "game/input/UIInput.h"
#include "game/sandbox/OperationSandbox.h"
#include "tests/common/CountingAllocator.h"
#include "tests/common/TestRuntime.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class FrameAllocationTest : public Engine::Testing::RuntimeTest {
 protected:
  FrameAllocationTest() {
    RegisterGameAndEngineTypes();
    runtime->DataDir = dir.Path();
    Engine::InstallSceneLoader(*runtime);
    auto backend = std::make_unique<Engine::NullRenderBackend>();
    backend->CountGeometry = true;
    null = backend.get();
    runtime->Service<Engine::RenderSystem>().SetBackend(std::move(backend));
  }

  // Allocations made by one frame.
  std::uint64_t FrameAllocations() {
    const std::uint64_t before = Bench::AllocationCount();
    Frames(1);
    return Bench::AllocationCount() - before;
  }

  Engine::Testing::TempDir dir;
  Engine::NullRenderBackend* null = nullptr;
};

TEST_F(FrameAllocationTest, TheHubAllocatesNothingAfterItsFirstFrames) {
  ASSERT_TRUE(CodeBase::Infrastructure::InstallProjectContext(*runtime));
  ASSERT_TRUE(runtime->LoadBuildList(runtime->AssetsRoot + "/scenes/BuildList.json"));
  ASSERT_TRUE(runtime->LoadSceneNow(runtime->BuildList.front()));
  Frames(60);  // boot, the hub's load, first layouts and draws
  std::uint64_t total = 0;
  for (int frame = 0; frame < 300; ++frame) total += FrameAllocations();
  EXPECT_EQ(total, 0u);
  EXPECT_GE(null->FramesEnded, 1);
}

TEST_F(FrameAllocationTest, CuttingInTheSandboxAllocatesNothingBetweenAnOperationsStartAndEnd) {
  ASSERT_TRUE(runtime->LoadSceneNow("sandbox/Scalpel"));
  auto& player = runtime->Service<Autoplay::ScriptedPlayer>();
  player.Output = [](const std::string&) {};
  auto* sandbox = Engine::SceneManager::FindFirst<OperationSandbox>();
  ASSERT_NE(sandbox, nullptr);
  // The frames an operation's own objects need to appear and be drawn once.
  constexpr int SETTLE_FRAMES = 5;
  const Operation* running = nullptr;
  int sinceStart = 0, counted = 0, completed = 0;
  std::vector<std::string> allocating;
  for (int frame = 0; frame < 2000 && !player.AllDone(); ++frame) {
    const std::uint64_t allocations = FrameAllocations();
    const Operation* now = sandbox->Current();
    const bool event = now != running || sandbox->CompletedCount() != completed;
    running = now;
    completed = sandbox->CompletedCount();
    sinceStart = event ? 0 : sinceStart + 1;
    if (running == nullptr || event || sinceStart <= SETTLE_FRAMES) continue;
    ++counted;
    if (allocations != 0) allocating.push_back("frame " + std::to_string(frame) + ": " + std::to_string(allocations));
  }
  ASSERT_TRUE(player.AllDone());
  EXPECT_EQ(sandbox->CompletedCount(), 2);
  // At least most of one stroke per cut, however much a stroke cuts.
  EXPECT_GE(counted, 2 * (Autoplay::SwipeRoutine::STROKE_FRAMES - SETTLE_FRAMES) - 10)
      << "too few frames of cutting were watched";
  EXPECT_TRUE(allocating.empty()) << allocating.front();
  EXPECT_GT(null->FramesEnded, counted / 2) << "the cut should be redrawn as it opens";
}

}  // namespace
