#include "engine/input/PointerInput.h"

#include "tests/common/TestRuntime.h"

#include <cmath>
#include <limits>
#include <vector>

namespace Engine {
namespace {

class PointerInputTest : public Testing::RuntimeTest {
 protected:
  PointerInput& input() { return runtime->Service<PointerInput>(); }
};

TEST_F(PointerInputTest, ADragIsSeenFrameByFrameThroughThePollingFacade) {
  input().PointerDown(0, {100, 200});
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
  input().PointerMove(0, {110, 200});
  input().PointerMove(0, {130, 190});
  Frames(1);
  t = Input::GetTouch(0);
  EXPECT_EQ(t.Phase, TouchPhase::Moved);
  EXPECT_EQ(t.DeltaPosition, Vec2(30, -10));
  EXPECT_EQ(input().Pointers()[0].PressPosition, Vec2(100, 200));

  input().PointerUp(0, {131, 190});
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1) << "a released pointer is still readable in its release frame";
  t = Input::GetTouch(0);
  EXPECT_EQ(t.Phase, TouchPhase::Ended);
  EXPECT_EQ(t.DeltaPosition, Vec2(1, 0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));

  Frames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::MousePosition(), Vec3(131, 190, 0)) << "the mouse keeps its last position";
}

TEST_F(PointerInputTest, APressAndReleaseWithinOneFrameIsReportedInThatFrame) {
  input().PointerDown(0, {10, 10});
  input().PointerUp(0, {12, 10});
  Frames(1);
  const PointerState* p = input().Find(0);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->Pressed);
  EXPECT_TRUE(p->Released);
  EXPECT_FALSE(p->Held);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetMouseButton(0)) << "a tap inside one frame still reads as down once";
  EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Ended);
  Frames(1);
  EXPECT_EQ(input().Find(0), nullptr);
}

TEST_F(PointerInputTest, ASecondTapBeforeTheFrameRanIsDeliveredTheFrameAfter) {
  input().PointerDown(0, {1, 1});
  input().PointerUp(0, {1, 1});
  input().PointerDown(0, {50, 50});
  input().PointerUp(0, {51, 50});
  input().PointerMove(1, {0, 0});  // queued behind the held-back tap, so it waits too

  Frames(1);
  ASSERT_NE(input().Find(0), nullptr);
  EXPECT_EQ(input().Find(0)->Position, Vec2(1, 1));
  EXPECT_EQ(input().PendingEventCount(), 0u);

  Frames(1);
  const PointerState* p = input().Find(0);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->Pressed && p->Released);
  EXPECT_EQ(p->PressPosition, Vec2(50, 50));
  EXPECT_EQ(p->Position, Vec2(51, 50));

  Frames(1);
  EXPECT_TRUE(input().Pointers().empty());
}

TEST_F(PointerInputTest, TheFrameStateIsFixedBeforeUiDispatchAndLaterInjectionWaitsAFrame) {
  std::vector<bool> pressedSeenByUi;
  runtime->AddPhaseHandler(FramePhase::UiEvents, [&] {
    const PointerState* p = input().Find(0);
    pressedSeenByUi.push_back(p != nullptr && p->Pressed);
    // The autoplay injects from inside a frame; that must not change the frame under way.
    if (pressedSeenByUi.size() == 1) input().PointerUp(0, {5, 5});
    EXPECT_EQ(input().Find(0) != nullptr && input().Find(0)->Released, pressedSeenByUi.size() == 2);
  });
  input().PointerDown(0, {5, 5});
  Frames(2);
  EXPECT_EQ(pressedSeenByUi, (std::vector<bool>{true, false}));
}

TEST_F(PointerInputTest, TwoPointersAreListedInPressOrderWithMultiTouchOn) {
  ASSERT_TRUE(Input::MultiTouchEnabled());
  input().PointerDown(1, {300, 300});
  input().PointerDown(0, {100, 100});
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).FingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).FingerId, 0);

  input().PointerMove(1, {310, 300});
  input().PointerUp(0, {100, 100});
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(1).Phase, TouchPhase::Ended);
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).FingerId, 1);
}

TEST_F(PointerInputTest, WithMultiTouchOffOnlyOnePointerIsTracked) {
  Input::SetMultiTouchEnabled(false);
  input().PointerDown(0, {100, 100});
  input().PointerDown(1, {300, 300});
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).FingerId, 0);

  // The ignored finger's later events stay ignored; once the first lifts a new one is taken.
  input().PointerMove(1, {320, 300});
  input().PointerUp(0, {100, 100});
  Frames(2);
  EXPECT_EQ(Input::TouchCount(), 0);
  input().PointerDown(1, {50, 50});
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).FingerId, 1);
}

TEST_F(PointerInputTest, SwitchingMultiTouchOffReleasesAllButTheOldestPointer) {
  input().PointerDown(0, {100, 100});
  input().PointerDown(1, {300, 300});
  Frames(1);
  Input::SetMultiTouchEnabled(false);
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).Phase, TouchPhase::Ended);
  Frames(1);
  EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(PointerInputTest, MovesAndUpsOfAPointerThatIsNotDownOnlyMoveTheMouse) {
  input().PointerMove(0, {40, 60});
  input().PointerUp(2, {1, 1});
  input().PointerMove(3, {1, 1});
  Frames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::MousePosition(), Vec3(40, 60, 0));
}

TEST_F(PointerInputTest, ReleaseAllEndsEveryHeldAndQueuedPress) {
  input().PointerDown(0, {10, 10});
  Frames(1);
  input().PointerMove(0, {20, 10});
  input().PointerDown(2, {70, 70});
  input().ReleaseAll();
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 2);
  for (const PointerState& p : input().Pointers()) EXPECT_TRUE(p.Released) << p.Id;
  EXPECT_EQ(input().Find(0)->Position, Vec2(20, 10));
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
  const Case cases[] = {{0, {nan, 1}}, {0, {1, inf}}, {0, {-inf, -inf}}, {-1, {1, 1}}, {PointerInput::MAX_POINTERS, {1, 1}}};
  for (const Case& c : cases) {
    log.Clear();
    input().PointerDown(c.Id, c.Position);
    input().PointerMove(c.Id, c.Position);
    input().PointerUp(c.Id, c.Position);
    EXPECT_EQ(log.CountErrors(), 3u) << "id " << c.Id;
    EXPECT_EQ(input().PendingEventCount(), 0u);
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
