// Steady-state input must not allocate: this executable counts every allocation.
#include "engine/input/PointerInput.h"
#include "tests/common/TestRuntime.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace Engine {
namespace {

using PointerAllocationTest = Testing::RuntimeTest;

TEST_F(PointerAllocationTest, DraggingWithTwoFingersFrameAfterFrameDoesNotAllocate) {
  PointerInput& input = runtime->Service<PointerInput>();
  input.PointerDown(0, {10, 10});
  input.PointerDown(1, {200, 200});
  Frames(2);

  const std::size_t before = g_allocations.load();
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
  EXPECT_EQ(g_allocations.load() - before, 0u);
  EXPECT_EQ(Input::TouchCount(), 2);
}

}  // namespace
}  // namespace Engine
