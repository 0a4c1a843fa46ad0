// Steady-state input must not allocate: this executable counts every allocation (tests/common/CountingAllocator).
#include "engine/input/PointerInput.h"
#include "tests/common/CountingAllocator.h"
#include "tests/common/TestRuntime.h"

namespace Engine {
namespace {

using PointerAllocationTest = Testing::RuntimeTest;

TEST_F(PointerAllocationTest, DraggingWithTwoFingersFrameAfterFrameDoesNotAllocate) {
  PointerInput& input = runtime->Service<PointerInput>();
  input.PointerDown(0, {10, 10});
  input.PointerDown(1, {200, 200});
  Frames(2);

  const std::uint64_t before = Bench::AllocationCount();
  for (int frame = 0; frame < 120; ++frame) {
    auto f = static_cast<float>(frame);
    for (int sample = 0; sample < 8; ++sample) {
      input.PointerMove(0, {10 + f, 10 + static_cast<float>(sample)});
      input.PointerMove(1, {200 - f, 200});
    }
    if (frame % 30 == 29) {  // lift and press again, as a player does
      input.PointerUp(1, {200 - f, 200});
      input.PointerDown(1, {200 - f, 200});
    }
    Frames(1);
    (void)Input::GetTouch(0);
    (void)Input::GetMouseButton(0);
  }
  EXPECT_EQ(Bench::AllocationCount() - before, 0u);
  EXPECT_EQ(Input::TouchCount(), 2);
}

}  // namespace
}  // namespace Engine
