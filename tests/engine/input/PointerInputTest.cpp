/*
 * Checks that pointer events given to PointerInput reach the polling calls of Input one frame at a
 * time. PointerDown, PointerMove and PointerUp only queue an event; the input phase of the next
 * frame applies the queue, and what Input and Pointers() report then stays fixed for that frame.
 * So the tests inject first, run Frames() and look afterwards. A released pointer is still listed
 * in its release frame and gone one frame later.
 */
#include "engine/input/PointerInput.h"

#include "tests/common/TestRuntime.h"

#include <cmath>
#include <limits>
#include <vector>

namespace Engine {
namespace {

class PointerInputTest : public Testing::RuntimeTest {
 protected:
  PointerInput& Pointer() { return runtime->Service<PointerInput>(); }
};

// Takes one finger through press, rest, drag and release, a frame for each, and checks the mouse
// calls beside it because pointer 0 also drives mouse button 0.
TEST_F(PointerInputTest, ADragIsSeenFrameByFrameThroughThePollingFacade) {
  Pointer().PointerDown(0, {100, 200});
  EXPECT_EQ(Input::TouchCount(), 0) << "nothing is applied before the frame's input phase";

  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.FingerId, 0);
  EXPECT_EQ(t.Phase, TouchPhase::Began);
  EXPECT_EQ(t.Position, Vec2(100, 200));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::MousePosition(), Vec3(100, 200, 0));

  Frames(1);
  t = Input::GetTouch(0);
  EXPECT_EQ(t.Phase, TouchPhase::Stationary);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));

  // Several samples in one frame add up to that frame's delta.
  Pointer().PointerMove(0, {110, 200});
  Pointer().PointerMove(0, {130, 190});
  Frames(1);
  t = Input::GetTouch(0);
  EXPECT_EQ(t.Phase, TouchPhase::Moved);
  // From (100, 200) the samples move by (10, 0) and then (20, -10), which gives (30, -10); the
  // press position must stay where the drag began.
  EXPECT_EQ(t.DeltaPosition, Vec2(30, -10));
  EXPECT_EQ(Pointer().Pointers()[0].PressPosition, Vec2(100, 200));

  Pointer().PointerUp(0, {131, 190});
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1) << "a released pointer is still readable in its release frame";
  t = Input::GetTouch(0);
  EXPECT_EQ(t.Phase, TouchPhase::Ended);
  // The position passed with the release counts as movement too: 131 - 130 = 1, although the phase
  // is Ended and not Moved.
  EXPECT_EQ(t.DeltaPosition, Vec2(1, 0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));

  Frames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::MousePosition(), Vec3(131, 190, 0)) << "the mouse keeps its last position";
}

TEST_F(PointerInputTest, APressAndReleaseWithinOneFrameIsReportedInThatFrame) {
  Pointer().PointerDown(0, {10, 10});
  Pointer().PointerUp(0, {12, 10});
  Frames(1);
  const PointerState* p = Pointer().Find(0);
  ASSERT_NE(p, nullptr);
  // Both edges are kept when they fall in one frame, so a quick tap is not lost, while Held
  // already gives the state after the release.
  EXPECT_TRUE(p->Pressed);
  EXPECT_TRUE(p->Released);
  EXPECT_FALSE(p->Held);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetMouseButton(0)) << "a tap inside one frame still reads as down once";
  EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Ended);
  Frames(1);
  EXPECT_EQ(Pointer().Find(0), nullptr);
}

// A pointer can report one press per frame, so its second press is held back together with all
// that was queued after it, which keeps the events in order. Frame 1 shows the tap at (1, 1),
// frame 2 the one pressed at (50, 50) and released at (51, 50).
TEST_F(PointerInputTest, ASecondTapBeforeTheFrameRanIsDeliveredTheFrameAfter) {
  Pointer().PointerDown(0, {1, 1});
  Pointer().PointerUp(0, {1, 1});
  Pointer().PointerDown(0, {50, 50});
  Pointer().PointerUp(0, {51, 50});
  Pointer().PointerMove(1, {0, 0});  // queued behind the held-back tap, so it waits too

  Frames(1);
  ASSERT_NE(Pointer().Find(0), nullptr);
  EXPECT_EQ(Pointer().Find(0)->Position, Vec2(1, 1));
  // Zero here does not mean that everything has been delivered: the second tap still appears in
  // the next frame.
  EXPECT_EQ(Pointer().PendingEventCount(), 0u);

  Frames(1);
  const PointerState* p = Pointer().Find(0);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->Pressed && p->Released);
  EXPECT_EQ(p->PressPosition, Vec2(50, 50));
  EXPECT_EQ(p->Position, Vec2(51, 50));

  Frames(1);
  EXPECT_TRUE(Pointer().Pointers().empty());
}

TEST_F(PointerInputTest, TheFrameStateIsFixedBeforeUiDispatchAndLaterInjectionWaitsAFrame) {
  std::vector<bool> pressedSeenByUi;
  // Runs once per frame. The first call sees the press and injects a release, which must stay
  // invisible until the second call; by then Pressed has gone back to false, hence {true, false}.
  runtime->AddPhaseHandler(FramePhase::UiEvents, [&] {
    const PointerState* p = Pointer().Find(0);
    pressedSeenByUi.push_back(p != nullptr && p->Pressed);
    // The autoplay injects from inside a frame; that must not change the frame under way.
    if (pressedSeenByUi.size() == 1) Pointer().PointerUp(0, {5, 5});
    EXPECT_EQ(Pointer().Find(0) != nullptr && Pointer().Find(0)->Released, pressedSeenByUi.size() == 2);
  });
  Pointer().PointerDown(0, {5, 5});
  Frames(2);
  EXPECT_EQ(pressedSeenByUi, (std::vector<bool>{true, false}));
}

TEST_F(PointerInputTest, TwoPointersAreListedInPressOrderWithMultiTouchOn) {
  ASSERT_TRUE(Input::MultiTouchEnabled());
  Pointer().PointerDown(1, {300, 300});
  Pointer().PointerDown(0, {100, 100});
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 2);
  // The index follows the order of the presses and not the finger id, so code that tracks a finger
  // has to compare FingerId.
  EXPECT_EQ(Input::GetTouch(0).FingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).FingerId, 0);

  Pointer().PointerMove(1, {310, 300});
  Pointer().PointerUp(0, {100, 100});
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(1).Phase, TouchPhase::Ended);
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).FingerId, 1);
}

TEST_F(PointerInputTest, WithMultiTouchOffOnlyOnePointerIsTracked) {
  Input::SetMultiTouchEnabled(false);
  Pointer().PointerDown(0, {100, 100});
  Pointer().PointerDown(1, {300, 300});
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).FingerId, 0);

  // The ignored finger's later events stay ignored; once the first lifts a new one is taken.
  Pointer().PointerMove(1, {320, 300});
  Pointer().PointerUp(0, {100, 100});
  // Two frames are needed: the first reports finger 0 as Ended, the second drops it, and only then
  // is finger 1 pressed anew.
  Frames(2);
  EXPECT_EQ(Input::TouchCount(), 0);
  Pointer().PointerDown(1, {50, 50});
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).FingerId, 1);
}

TEST_F(PointerInputTest, SwitchingMultiTouchOffReleasesAllButTheOldestPointer) {
  Pointer().PointerDown(0, {100, 100});
  Pointer().PointerDown(1, {300, 300});
  Frames(1);
  // No PointerUp is sent. The switch itself ends the younger press, which still gets its release
  // frame, so the count goes from 2 to 1 one frame later.
  Input::SetMultiTouchEnabled(false);
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).Phase, TouchPhase::Ended);
  Frames(1);
  EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(PointerInputTest, MovesAndUpsOfAPointerThatIsNotDownOnlyMoveTheMouse) {
  Pointer().PointerMove(0, {40, 60});
  Pointer().PointerUp(2, {1, 1});
  Pointer().PointerMove(3, {1, 1});
  Frames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
  // Pointer 0 moves the mouse even while it is up; the later events of pointers 2 and 3 at (1, 1)
  // leave it alone.
  EXPECT_EQ(Input::MousePosition(), Vec3(40, 60, 0));
}

TEST_F(PointerInputTest, ReleaseAllEndsEveryHeldAndQueuedPress) {
  Pointer().PointerDown(0, {10, 10});
  Frames(1);
  Pointer().PointerMove(0, {20, 10});
  Pointer().PointerDown(2, {70, 70});
  Pointer().ReleaseAll();
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 2);
  for (const PointerState& p : Pointer().Pointers()) EXPECT_TRUE(p.Released) << p.Id;
  // The move queued before ReleaseAll is applied before the release, so pointer 0 ends at (20, 10)
  // and not at its press position.
  EXPECT_EQ(Pointer().Find(0)->Position, Vec2(20, 10));
  Frames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(PointerInputTest, BadInputIsRejectedWithAnErrorAndChangesNothing) {
  ExpectErrors();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    int Id;
    Vec2 Position;
  };
  // MAX_POINTERS is itself rejected, so the highest valid id is one below it.
  const Case cases[] = {
      {0, {nan, 1}}, {0, {1, inf}}, {0, {-inf, -inf}}, {-1, {1, 1}}, {PointerInput::MAX_POINTERS, {1, 1}}};
  for (const Case& c : cases) {
    log.Clear();
    Pointer().PointerDown(c.Id, c.Position);
    Pointer().PointerMove(c.Id, c.Position);
    Pointer().PointerUp(c.Id, c.Position);
    EXPECT_EQ(log.CountErrors(), 3u) << "id " << c.Id;
    EXPECT_EQ(Pointer().PendingEventCount(), 0u);
  }
  Frames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(Input::MousePosition(), Vec3(0));

  log.Clear();
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.FingerId, 0);
  EXPECT_EQ(t.Position, Vec2(0));
  EXPECT_TRUE(log.ContainsError("GetTouch"));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButtonDown(-1));
}

}  // namespace
}  // namespace Engine
