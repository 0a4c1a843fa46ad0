// The idle hint every hinting operation holds: when it falls due, where it shows, how a sweep
// moves, and that its authored names stay those of the operations that hold it.
#include "engine/authoring/AssetCache.h"
#include "engine/authoring/Prefab.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/GameTypes.h"
#include "game/operations/IdleHint.h"
#include "tests/common/InlineScene.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Engine::Vec3;

// Holds a hint the way an operation does: authored under the shared names, updated every frame.
class HintHolder : public Engine::Component {
 public:
  IdleHint Hint{3};
  // A test that calls Hint.Update itself clears this, so the hint is judged only at the moments
  // the test picks.
  bool Updating = true;

  // The hint's fields are described on the holder's own type, which is why the scene below writes
  // _hand beside "type" and not in a nested object.
  static void Describe(Engine::TypeBuilder<HintHolder>& t) { IdleHint::Describe(t, &HintHolder::Hint, true); }

 protected:
  void OnUpdate() override {
    if (Updating) Hint.Update();
  }
};

// The hand stands at (9, 9, 9), away from every path and spot the tests use, so a position tells
// whether the hint moved it. Bare has no hand but a much shorter idle time, so only the missing
// hand can keep its hint away.
constexpr const char* SCENE = R"({
  "objects": [
    {"id": "holder", "name": "Holder", "components": [
      {"type": "HintHolder", "_hand": "#hand", "_inactivityDuration": 1, "_handSpeed": 0.5}]},
    {"id": "hand", "name": "Hand", "parent": "holder", "transform": {"position": [9, 9, 9]},
     "components": [{"type": "TrailRenderer", "Time": 3, "MinVertexDistance": 0.01}]},
    {"id": "bare", "name": "Bare", "components": [{"type": "HintHolder", "_inactivityDuration": 0.1}]}
  ]
})";

class IdleHintTest : public Engine::Testing::RuntimeTest {
 protected:
  IdleHintTest() {
    RegisterGameAndEngineTypes();
    // The scene names HintHolder as a component type, so the type has to be registered before the
    // scene is loaded.
    Engine::TypeRegistry::Global().Register<HintHolder>("HintHolder");
    EXPECT_TRUE(Engine::Testing::LoadInlineScene(*runtime, SCENE, "idle-hint-test"));
    // Ten frames make one second. The times passed to RunPast end in 5 hundredths where it
    // matters, halfway between two frames, so rounding in the clock cannot shift a check by a
    // frame.
    runtime->HeadlessFrameTime = 0.1;
    holder = ActiveScene().Find("Holder")->GetComponent<HintHolder>();
    hint = &holder->Hint;
    hand = ActiveScene().Find("Holder/Hand");
  }

  // Frames until the game clock has passed `seconds`.
  void RunPast(float seconds) {
    while (Engine::Time::TimeSinceStart() <= seconds) Frames(1);
  }

  HintHolder* holder = nullptr;
  IdleHint* hint = nullptr;
  Engine::SceneObject* hand = nullptr;
};

TEST_F(IdleHintTest, TheAuthoredNamesLoadCloneAndWriteFlatOnTheHolder) {
  EXPECT_EQ(hint->Hand(), &hand->GetTransform());
  EXPECT_FLOAT_EQ(hint->InactivityDuration(), 1);
  EXPECT_FLOAT_EQ(hint->HandSpeed(), 0.5f);

  // The hand is a child of the holder, so it is cloned along with it and the reference has to be
  // redirected to the new child.
  Engine::SceneObject* copy = Engine::Instantiate(*&holder->Owner());
  ASSERT_NE(copy, nullptr);
  const IdleHint& copied = copy->GetComponent<HintHolder>()->Hint;
  EXPECT_EQ(copied.Hand(), &copy->GetTransform().GetChild(0)) << "the copy points at its own hand";
  EXPECT_FLOAT_EQ(copied.InactivityDuration(), 1);

  std::vector<const Engine::SceneObject*> view{&holder->Owner()};
  const std::string text = Engine::SceneLoader::ToText(
      Engine::SceneLoader::Write(view, Engine::TypeRegistry::Global(), &runtime->Service<Engine::AssetCache>()));
  EXPECT_NE(text.find("\"_hand\": \"#"), std::string::npos) << text;
  EXPECT_NE(text.find("\"_inactivityDuration\": 1"), std::string::npos) << text;
  EXPECT_NE(text.find("\"_handSpeed\": 0.5"), std::string::npos) << text;
}

TEST_F(IdleHintTest, TheHandShowsWhereAuthoredOnceIdleAndHidesOnTouch) {
  // The hand is authored active, so it is hidden first; Hide leaves the idle clock running from 0.
  hint->Hide();
  RunPast(0.85f);
  EXPECT_FALSE(hint->IsShowing()) << "the idle clock starts at 0: not yet 1 s";
  RunPast(1.15f);
  ASSERT_TRUE(hint->IsShowing());
  EXPECT_TRUE(hand->ActiveSelf());
  EXPECT_EQ(hand->GetTransform().Position(), Vec3(9)) << "where it is authored";

  hint->Touch();
  EXPECT_FALSE(hand->ActiveSelf());
  EXPECT_FLOAT_EQ(hint->LastActivityTime(), Engine::Time::TimeSinceStart());
  // The moment is kept because the clock moves on with each frame, and both waits below count from
  // the touch.
  const float touched = Engine::Time::TimeSinceStart();
  RunPast(touched + 0.85f);
  EXPECT_FALSE(hint->IsShowing()) << "the clock restarted with the touch";
  RunPast(touched + 1.15f);
  EXPECT_TRUE(hint->IsShowing());

  // Hide keeps the clock: the hand comes back at the next update.
  hint->Hide();
  EXPECT_FALSE(hand->ActiveSelf());
  Frames(1);
  EXPECT_TRUE(hand->ActiveSelf());
}

TEST_F(IdleHintTest, APointedHintShowsAtItsSpotAndNotAtAll) {
  // The lambda captures the optional by reference, so later changes to it are what the hint reads
  // the next time it asks for a spot.
  std::optional<Vec3> spot = Vec3(1, 2, 3);
  hint->PointAt([&spot] { return spot; });
  hint->Hide();
  RunPast(1.05f);
  ASSERT_TRUE(hint->IsShowing());
  EXPECT_EQ(hand->GetTransform().Position(), Vec3(1, 2, 3));
  spot = Vec3(4, 5, 6);
  Frames(2);
  EXPECT_EQ(hand->GetTransform().Position(), Vec3(1, 2, 3)) << "a shown hint is not moved again";

  spot.reset();
  hint->Touch();
  // Two seconds is twice the idle time, so the hint is long overdue and only the empty spot holds
  // it back.
  RunPast(Engine::Time::TimeSinceStart() + 2);
  EXPECT_FALSE(hint->IsShowing()) << "nothing to point at: no hint";
  EXPECT_FALSE(hand->ActiveSelf());
  EXPECT_FALSE(hint->ShowNow());
}

TEST_F(IdleHintTest, ASweepRestsAtTheEndThenStartsOverWithAFreshTrail) {
  // The path maps t from 0 to 1 onto x from -1 to 1. At half the path per second and 0.1 s a
  // frame, x grows by 0.1 each frame.
  hint->Sweep([](float t) { return Vec3(-1 + 2 * t, 0, 0); });
  hint->SetTrail(Engine::Ref<Engine::TrailRenderer>(hand->GetComponent<Engine::TrailRenderer>()));
  hint->Hide();
  EXPECT_EQ(hand->GetTransform().Position(), Vec3(-1, 0, 0)) << "parked at the start";
  RunPast(1.05f);
  ASSERT_TRUE(hint->IsShowing());
  // 0.5 of the path per second: the sweep takes 2 s, then it rests 1 s at the end.
  Frames(10);
  // Ten frames are 1 s, half of the path, so x is near 0. The range from -0.01 to 0.21 leaves room
  // for the frames already swept when the hint appeared.
  EXPECT_NEAR(hand->GetTransform().Position().x, 0.1f, 0.11f) << "about halfway";
  Frames(10);
  EXPECT_FLOAT_EQ(hand->GetTransform().Position().x, 1) << "at the end";
  // 28 frames after showing, the 2 s sweep is over and about 0.8 s of the 1 s rest has passed.
  Frames(8);
  EXPECT_FLOAT_EQ(hand->GetTransform().Position().x, 1) << "resting";
  // 32 frames are 3.2 s, 0.2 s past sweep and rest together, so the new pass has only reached
  // about x = -0.8.
  Frames(4);
  const float x = hand->GetTransform().Position().x;
  EXPECT_LT(x, -0.5f) << "jumped back and sweeping again";
  const auto* trail = hand->GetComponent<Engine::TrailRenderer>();
  // The scene gives the trail a Time of 3, so points laid near x = 1 little more than a second ago
  // would still be there if the restart did not clear them.
  for (int i = 0; i < trail->PositionCount(); ++i)
    EXPECT_LE(trail->GetPosition(i).x, x + 1e-3f) << "no point of the earlier pass";

  hint->Touch();
  EXPECT_EQ(hand->GetTransform().Position(), Vec3(-1, 0, 0)) << "parked at the start";
  EXPECT_EQ(trail->PositionCount(), 0) << "its trail wiped";
}

TEST_F(IdleHintTest, APingPongGoesThereAndBackWithoutRest) {
  hint->Sweep([](float t) { return Vec3(4 * t, 0, 0); }, IdleHint::Motion::PingPong);
  hint->Hide();
  RunPast(1.05f);
  ASSERT_TRUE(hint->IsShowing());
  std::vector<float> xs;
  // Each frame moves the hand by 4 * 0.5 * 0.1 = 0.2, so the tolerance of 0.25 below is just over
  // one frame. Entry i is taken i + 1 frames after the hint was seen showing, so entry 18 is at
  // 1.9 s.
  for (int i = 0; i < 45; ++i) {
    Frames(1);
    xs.push_back(hand->GetTransform().Position().x);
  }
  // 0.5 of the path per second: out in 2 s, back in 2 s.
  EXPECT_NEAR(xs[18], 4, 0.25f) << "at the far end after about 2 s";
  // Entry 25 is at 2.6 s, 0.6 s into the way back at about x = 2.8. With the 1 s rest of a plain
  // sweep the hand would still be at 4.
  EXPECT_LT(xs[25], xs[18]) << "on its way back at once";
  EXPECT_NEAR(xs[38], 0, 0.25f) << "home after about 4 s";
  EXPECT_GT(xs[44], xs[39]) << "and out again";
}

TEST_F(IdleHintTest, ShowNowShowsAtOnceAndAHintWithoutAHandNever) {
  hint->Hide();
  // Two frames are 0.2 s, well short of the 1 s idle time, so the hint below can only come from
  // ShowNow.
  Frames(2);
  ASSERT_FALSE(hint->IsShowing());
  EXPECT_TRUE(hint->ShowNow()) << "a prompt does not wait for the idle time";
  EXPECT_TRUE(hand->ActiveSelf());

  IdleHint& bare = ActiveScene().Find("Bare")->GetComponent<HintHolder>()->Hint;
  // Ten times the idle time of Bare, whose holder has been updating its hint all along.
  RunPast(1);
  EXPECT_FALSE(bare.IsShowing());
  EXPECT_FALSE(bare.ShowNow());
  bare.Touch();  // nothing to hide: no harm
  EXPECT_EQ(bare.Hand(), nullptr);
}

TEST_F(IdleHintTest, AHeldPointerIsActivityButNotThePressThatStartedTheStep) {
  // Hold and Update are called by hand from here on, so frames only move the clock.
  holder->Updating = false;
  hint->Hide();
  RunPast(1.05f);
  // The finger that pressed the start is still down: it does not keep the hint away.
  hint->Hold(true);
  // The hint was already overdue, so it shows at this update unless the carried press had counted
  // as activity.
  hint->Update();
  EXPECT_TRUE(hint->IsShowing()) << "the carried press is not the player's activity";
  Frames(2);
  hint->Hold(true);
  EXPECT_TRUE(hint->IsShowing()) << "within its grace";
  // The carried press is now four frames old, 0.4 s; at two frames it was still tolerated, so the
  // grace ends somewhere between.
  Frames(2);
  hint->Hold(true);
  EXPECT_FALSE(hint->IsShowing()) << "held on past it (dragged on from the button), it is";
  // Lifting ends the carried press, so the press after it counts at once, without any grace.
  hint->Hold(false);
  hint->Hold(true);
  EXPECT_FALSE(hint->IsShowing()) << "a new press is";
  EXPECT_FLOAT_EQ(hint->LastActivityTime(), Engine::Time::TimeSinceStart());
  RunPast(Engine::Time::TimeSinceStart() + 1.5f);
  // Hold comes before Update so that the press renews the clock first. 1.5 s have passed since the
  // last call, and the other order would show the hint under a finger that is still down.
  hint->Hold(true);
  hint->Update();
  EXPECT_FALSE(hint->IsShowing()) << "held all along: still active";
  hint->Hold(false);
  RunPast(Engine::Time::TimeSinceStart() + 1.15f);
  hint->Update();
  EXPECT_TRUE(hint->IsShowing()) << "idle again once lifted";
}

}  // namespace
