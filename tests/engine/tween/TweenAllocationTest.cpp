// Steady-state tween updates must not allocate: this executable counts every allocation.
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "tests/common/CountingAllocator.h"
#include "tests/common/TestRuntime.h"

using namespace Engine;

using TweenAllocationTest = Testing::RuntimeTest;

TEST_F(TweenAllocationTest, UpdatingAndRecyclingTweensDoesNotAllocate) {
  auto& manager = TweenManager::Of(*runtime);
  Transform& t = ActiveScene().CreateObject("T").GetTransform();
  for (int i = 0; i < 100; ++i) (void)Tween::MoveTo(t, {1, 0, 0}, 1).SetLoops(-1, LoopType::Yoyo);
  (void)Tween::PathTo(t, {{1, 0, 0}, {2, 0, 1}}, 1, PathType::CatmullRom).SetLoops(-1);
  (void)Tween::PunchScale(t, {1, 1, 1}, 1).SetLoops(-1);
  manager.Update(0.02, 0.02);  // start values and path tables are made here
  // Warm the pool for the create/complete cycle below.
  Tween::MoveTo(t, {1, 0, 0}, 0.1f).Complete();
  manager.Update(0.02, 0.02);

  const std::uint64_t before = Bench::AllocationCount();
  for (int frame = 0; frame < 200; ++frame) {
    manager.Update(1.0 / 60.0, 1.0 / 60.0);
    Tween::MoveTo(t, {1, 0, 0}, 0.1f).Complete();  // a recycled slot, no callback
  }
  EXPECT_EQ(Bench::AllocationCount() - before, 0u);
}
