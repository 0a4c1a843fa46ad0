// The performer carries out a gesture as a finger would, one pointer event per frame; what the
// game sees is read back from the pointer input after each frame.
#include "engine/input/PointerInput.h"
#include "game/autoplay/GesturePerformer.h"
#include "tests/common/TestRuntime.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace {

using Autoplay::Gesture;
using Autoplay::GestureKind;
using Autoplay::GesturePerformer;
using Autoplay::GestureReason;

// Each test drives one performer against a real runtime and compares strings. Frame steps it, runs
// the frame and turns pointer 0's state into "down", "move", "up" or "-"; Perform collects those
// strings until the performer is free. The performer lasts for the whole test, so a finger left
// down by one gesture is still down when the next begins.
class GesturePerformerTest : public Engine::Testing::RuntimeTest {
 protected:
  // One frame: the performer's event, applied, described as the game sees it.
  std::string Frame() {
    auto& input = runtime->Service<Engine::PointerInput>();
    performer.Step(input);
    // Counted before the frame runs, while the event from Step is still waiting to be applied.
    EXPECT_LE(input.PendingEventCount(), 1u) << "at most one event a frame";
    Frames(1);
    const Engine::PointerState* p = input.Find(0);
    if (p == nullptr) return "-";
    const std::string at = fmt::format("{},{}", p->Position.x, p->Position.y);
    // Press and release are tested before movement, so a lift that also carries a delta still
    // reads "up". A finger held still falls through to "-", the same as no pointer.
    if (p->Pressed) return "down " + at;
    if (p->Released) return "up " + at;
    if (p->Delta != Engine::Vec2(0)) return "move " + at;
    return "-";
  }
  // Performs `gesture` until the performer is free again; every frame's description.
  std::vector<std::string> Perform(const Gesture& gesture, int limit = 100) {
    std::vector<std::string> seen;
    performer.Begin(gesture);
    // The body runs before the test, so a gesture that finishes in a single step still yields one
    // entry; the limit ends the loop if the performer never becomes free.
    do seen.push_back(Frame());
    while (performer.IsBusy() && static_cast<int>(seen.size()) < limit);
    return seen;
  }
  static std::vector<std::string> Then(std::vector<std::string> events, int idle) {
    events.insert(events.end(), static_cast<std::size_t>(idle), "-");
    return events;
  }

  GesturePerformer performer;
};

TEST_F(GesturePerformerTest, PerformsEachGestureAsAFingerWould) {
  struct Case {
    const char* Name;
    Gesture G;
    std::vector<std::string> Expected;
  };
  // The drag covers 100 in steps of 40, 40 and the remaining 20; the stroke divides (30,60) by 3
  // frames, giving (10,20) a frame.
  const Case cases[] = {
      {"tap, then a look before the next gesture", Autoplay::TapAt(GestureReason::Start, {10, 20}),
       Then({"down 10,20", "up 10,20"}, GesturePerformer::TAP_REST)},
      {"drag at most DRAG_STEP a frame",
       Autoplay::DragBetween(GestureReason::Merge, {0, 0}, {100, 0}),
       {"down 0,0", "move 40,0", "move 80,0", "move 100,0", "up 100,0"}},
      {"stroke evenly over its frames", Autoplay::StrokeAlong({0, 0}, {30, 60}, 3),
       Then({"down 0,0", "move 10,20", "move 20,40", "move 30,60", "up 30,60"}, GesturePerformer::STROKE_REST)},
      {"a wait with the finger up does nothing", Autoplay::Waiting(GestureReason::Busy), {"-"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Perform(c.G), c.Expected) << c.Name;
}

TEST_F(GesturePerformerTest, HoldsKeepTheFingerDownUntilAGestureNeedsAFreshPress) {
  // A hold is over after its press frame, with the finger still at 5,5 and not yet at 9,9.
  EXPECT_EQ(Perform(Autoplay::HoldAt({5, 5}, {9, 9})), (std::vector<std::string>{"down 5,5"}));
  EXPECT_EQ(Perform(Autoplay::HoldAt({5, 5}, {8, 6})), (std::vector<std::string>{"move 8,6"}))
      << "held: the press point no longer counts, the finger moves on";
  EXPECT_EQ(Perform(Autoplay::HoldAt({5, 5}, {8, 6})), (std::vector<std::string>{"-"})) << "already there: no event";
  EXPECT_TRUE(performer.IsPressed());
  // A stroke starts with its own press: the held finger lifts first.
  EXPECT_EQ(Perform(Autoplay::StrokeAlong({0, 0}, {2, 0}, 2)),
            Then({"up 8,6", "down 0,0", "move 1,0", "move 2,0", "up 2,0"}, GesturePerformer::STROKE_REST));
  // A wait lifts a held finger.
  (void)Perform(Autoplay::HoldAt({3, 3}, {3, 3}));
  EXPECT_EQ(Perform(Autoplay::Waiting(GestureReason::Operation)), (std::vector<std::string>{"up 3,3"}));
  EXPECT_FALSE(performer.IsPressed());
}

TEST_F(GesturePerformerTest, CancelLiftsAtOnceMidStroke) {
  // 30 units over 30 frames is 1 a frame, so the cancel below comes with 29 moves still to go.
  performer.Begin(Autoplay::StrokeAlong({0, 0}, {30, 0}, 30));
  EXPECT_EQ(Frame(), "down 0,0");
  EXPECT_EQ(Frame(), "move 1,0");
  auto& input = runtime->Service<Engine::PointerInput>();
  EXPECT_TRUE(performer.Cancel(input));
  // The lift shows in the pointer state only once a frame has applied it.
  Frames(1);
  ASSERT_NE(input.Find(0), nullptr);
  EXPECT_TRUE(input.Find(0)->Released);
  EXPECT_FALSE(performer.IsBusy());
  EXPECT_FALSE(performer.Cancel(input)) << "nothing left to lift";
}

}  // namespace
