// The play contract every tween component shares, seen through MoveTween.
#include "game/toolkit/tweens/MoveTween.h"
#include "tests/game/toolkit/tweens/TweenTestSupport.h"

using DarirUreDuvideder::Tweens::AbstractTween;
using DarirUreDuvideder::Tweens::MoveTween;
using Engine::Vec3;
using namespace TweenTesting;

namespace {

// A mover from (1, 0, 0) to (3, 0, 0) in one linear second, standing at (0, 0, 0) in the file.
std::string Mover(const std::string& name, const std::string& extraFields = "") {
  // Extra fields go in last, so a key given twice, such as a _duration of 0, has to win over the
  // one written here.
  return R"({"name": ")" + name + R"(", "components": [{"type": "MoveTween", "_duration": 1,
      "_startPosition": [1, 0, 0], "_endPosition": [3, 0, 0])" +
         (extraFields.empty() ? "" : ", " + extraFields) + "}]}";
}

class AbstractTweenTest : public TweenComponentTest {
 protected:
  // The handlers are added after Load, so a play begun during loading is not counted. They capture
  // the fixture, whose counters start at zero because gtest builds a new one for each test.
  MoveTween& LoadMover(const std::string& extraFields = "") {
    Load(Mover("M", extraFields));
    MoveTween& m = Get<MoveTween>("M");
    m.onStart.Add([this] { ++starts; });
    m.onComplete.Add([this] { ++completions; });
    return m;
  }
  int starts = 0;
  int completions = 0;
};

}  // namespace

TEST_F(AbstractTweenTest, AFreshTweenIsCompletedAndShowsItsStartValue) {
  MoveTween& m = LoadMover();
  // Completed here means that nothing is playing, so code that waits for IsCompleted does not hang
  // on a tween that was not yet played.
  EXPECT_TRUE(m.IsCompleted());
  EXPECT_EQ(Position("M"), Vec3(1, 0, 0));
  EXPECT_TRUE(m.Tween().IsEmpty());

  Load(Mover("Kept", R"("_overrideValueOnAwake": false)"));
  // With the override off, creation leaves the object at its authored place instead of moving it
  // to the start value.
  EXPECT_EQ(Position("Kept"), Vec3(0, 0, 0));
}

TEST_F(AbstractTweenTest, AForwardPlayReachesTheEndAndCompletesOnce) {
  MoveTween& m = LoadMover();
  m.Execute(true);
  // onStart is raised inside Execute itself, before any time passes.
  EXPECT_EQ(starts, 1);
  EXPECT_FALSE(m.IsCompleted());
  Step(0.5);
  // Half a second of the linear second from 1 to 3 gives 1 + 0.5 * 2 = 2.
  ExpectVec(Position("M"), {2, 0, 0});
  Step(0.5);
  EXPECT_EQ(Position("M"), Vec3(3, 0, 0));
  EXPECT_TRUE(m.IsCompleted());
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(m.Tween().IsActive()) << "the finished play is dropped";
  Step(1);
  EXPECT_EQ(completions, 1);
}

TEST_F(AbstractTweenTest, ReversePlaysFromTheEndOnlyWhenExecuteOverridesTheValue) {
  struct Case {
    const char* Fields;
    Vec3 AtStart;  // right after Execute(false)
    Vec3 Halfway;
  };
  // Without the override the play starts wherever the object stands (here at 0, never reset).
  const Case cases[] = {
      {R"("_overrideValueOnExecute": true)", {3, 0, 0}, {2, 0, 0}},
      {R"("_overrideValueOnExecute": false, "_overrideValueOnAwake": false)", {0, 0, 0}, {0.5f, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Fields);
    Load(Mover("R", c.Fields));
    MoveTween& m = Get<MoveTween>("R");
    m.Execute(false);
    EXPECT_EQ(Position("R"), c.AtStart);
    Step(0.5);
    // With the override the play runs from 3 to 1 and is at 2 half way; without it, it runs from 0
    // to 1 and is at 0.5.
    ExpectVec(Position("R"), c.Halfway);
    Step(0.5);
    EXPECT_EQ(Position("R"), Vec3(1, 0, 0));
    EXPECT_TRUE(m.IsCompleted());
    // The object has to be gone before the next round loads another one under the same name.
    Engine::SceneObject::Destroy(&Object("R"));
    Frames(1);
  }
}

TEST_F(AbstractTweenTest, ReversingAPlayRewindsItKillsItAndPlaysBackFromTheEnd) {
  MoveTween& m = LoadMover();
  m.Execute(true);
  Step(0.5);
  Vec3 seenByOnStart;
  // This handler reads the position while onStart is being raised, which is the one way to see the
  // order of reset and callback from outside.
  m.onStart.Add([&] { seenByOnStart = Position("M"); });
  m.Execute(false);
  EXPECT_EQ(seenByOnStart, Vec3(3, 0, 0)) << "onStart comes after the reset";
  EXPECT_EQ(completions, 0) << "the superseded play never completes";
  EXPECT_EQ(ActiveTweens(), 1u) << "the superseded play is killed, not left paused";
  Step(1);
  EXPECT_EQ(Position("M"), Vec3(1, 0, 0));
  EXPECT_EQ(completions, 1);
  // The reversal counts as a play of its own, so there are two starts but one completion.
  EXPECT_EQ(starts, 2);
}

TEST_F(AbstractTweenTest, ASupersededPlayPutsTheObjectBackWhereItBegan) {
  // No override anywhere: the object starts at 0, and the rewind shows through.
  MoveTween& m = LoadMover(R"("_overrideValueOnExecute": false, "_overrideValueOnAwake": false)");
  m.Execute(true);
  Step(0.5);
  ExpectVec(Position("M"), {1.5f, 0, 0});
  m.Execute(false);
  EXPECT_EQ(Position("M"), Vec3(0, 0, 0));
  Step(0.5);
  // The new play runs from 0 to 1. Had it begun at the interrupted 1.5 instead, it would now stand
  // at 1.25.
  ExpectVec(Position("M"), {0.5f, 0, 0});
}

TEST_F(AbstractTweenTest, AnUninterruptibleTweenRefusesExecuteWhileItPlaysItsDelayIncluded) {
  MoveTween& m = LoadMover(R"("_canBeInterrupted": false, "_delay": 0.5)");
  m.Execute(true);
  Step(0.25);  // still waiting out the delay
  m.Execute(false);
  Step(0.5);
  m.Execute(false);
  EXPECT_EQ(starts, 1) << "refused calls raise nothing";
  EXPECT_FALSE(m.IsCompleted());
  // 0.75 seconds have passed, 0.5 of them as delay, so the play is 0.25 in: 1 + 0.25 * 2 = 1.5. A
  // refused call that restarted the delay would leave the object at 1.
  ExpectVec(Position("M"), {1.5f, 0, 0});
  Step(0.75);
  EXPECT_EQ(Position("M"), Vec3(3, 0, 0));
  EXPECT_EQ(completions, 1);

  m.Execute(false);
  EXPECT_EQ(starts, 2) << "accepted once the play completed";
  // The delay applies to the reverse play too: 0.5 of waiting plus 1 of movement.
  Step(1.5);
  EXPECT_EQ(Position("M"), Vec3(1, 0, 0));

  // A stopped play is not playing, so it no longer blocks.
  m.Execute(true);
  m.Stop();
  m.Execute(false);
  // Four accepted calls: forward, reverse, forward again, and the reverse after Stop.
  EXPECT_EQ(starts, 4);
}

TEST_F(AbstractTweenTest, AZeroDurationCompletesAtTheNextUpdateNeverInsideExecute) {
  MoveTween& m = LoadMover(R"("_duration": 0)");
  m.Execute(true);
  EXPECT_EQ(Position("M"), Vec3(1, 0, 0));
  // Even without a duration a caller sees an unfinished play right after Execute, so handlers
  // added at that point still hear the completion.
  EXPECT_FALSE(m.IsCompleted());
  EXPECT_EQ(completions, 0);
  Frames(1);
  EXPECT_EQ(Position("M"), Vec3(3, 0, 0));
  EXPECT_TRUE(m.IsCompleted());
  EXPECT_EQ(completions, 1);
}

TEST_F(AbstractTweenTest, LoopsPlayOutBeforeASingleCompletion) {
  struct Case {
    const char* Fields;
    Vec3 AfterOneLoop;
    Vec3 AtTheEnd;
  };
  const Case cases[] = {
      {R"("_loopCount": 2, "_loopType": "Yoyo")", {3, 0, 0}, {1, 0, 0}},
      {R"("_loopCount": 2, "_loopType": "Incremental")", {3, 0, 0}, {5, 0, 0}},
      {R"("_loopCount": 2, "_loopType": "Restart")", {3, 0, 0}, {3, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Fields);
    // The counter belongs to the fixture and would otherwise carry over from the previous round.
    completions = 0;
    Load(Mover("L", c.Fields));
    MoveTween& m = Get<MoveTween>("L");
    m.onComplete.Add([this] { ++completions; });
    m.Execute(true);
    // Stops just short of the loop boundary, at 2.998, because Restart jumps back to 1 there. The
    // tolerance of 0.01 covers the gap.
    Step(0.999);
    ExpectVec(Position("L"), c.AfterOneLoop, 1e-2f);
    EXPECT_EQ(completions, 0);
    Step(1.001);
    // Yoyo spends its second loop going back to 1, Incremental adds another 2 on top of 3, and
    // Restart runs from 1 to 3 again.
    EXPECT_EQ(Position("L"), c.AtTheEnd);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(m.IsCompleted());
    Engine::SceneObject::Destroy(&Object("L"));
    Frames(1);
  }
}

TEST_F(AbstractTweenTest, EndlessLoopsNeverComplete) {
  MoveTween& m = LoadMover(R"("_loopCount": -1, "_loopType": "Yoyo")");
  m.Execute(true);
  Step(5.5);
  // Five whole loops are done and the sixth, which runs from 3 back to 1, is half way.
  ExpectVec(Position("M"), {2, 0, 0});
  EXPECT_FALSE(m.IsCompleted());
  EXPECT_EQ(completions, 0);
}

TEST_F(AbstractTweenTest, StopKillAndPauseLeaveIsCompletedAsItWas) {
  MoveTween& m = LoadMover();
  m.Execute(true);
  Step(0.5);
  m.Pause();
  Step(1);
  ExpectVec(Position("M"), {2, 0, 0});
  m.Stop();
  EXPECT_EQ(Position("M"), Vec3(1, 0, 0)) << "rewound to where the play began";
  EXPECT_TRUE(m.Tween().IsActive()) << "a stopped play is kept, paused";
  Step(1);
  EXPECT_EQ(Position("M"), Vec3(1, 0, 0));
  EXPECT_FALSE(m.IsCompleted());

  m.Execute(true);
  Step(0.5);
  m.Kill();
  Step(1);
  // Kill leaves the object where it was, while Stop put it back to the start of the play.
  ExpectVec(Position("M"), {2, 0, 0});
  // Neither Stop nor Kill settles the flag: code that polls IsCompleted after them goes on seeing
  // an unfinished play.
  EXPECT_FALSE(m.IsCompleted());
  EXPECT_EQ(completions, 0);

  // Without a play the calls do nothing.
  Load(Mover("Idle"));
  MoveTween& idle = Get<MoveTween>("Idle");
  idle.Stop();
  idle.Pause();
  idle.Kill();
  EXPECT_TRUE(idle.IsCompleted());
  EXPECT_EQ(Position("Idle"), Vec3(1, 0, 0));
}

TEST_F(AbstractTweenTest, EachTweenHasItsOwnCallbackLists) {
  Load(Mover("A") + "," + Mover("B"));
  MoveTween& a = Get<MoveTween>("A");
  MoveTween& b = Get<MoveTween>("B");
  int aDone = 0, aStarted = 0;
  a.onComplete.Add([&] { ++aDone; });
  a.onStart.Add([&] { ++aStarted; });
  b.Execute(true);
  Step(1);
  EXPECT_TRUE(b.IsCompleted());
  EXPECT_EQ(aStarted, 0);
  EXPECT_EQ(aDone, 0);
  // The test added nothing to b, yet the count is one, so a check for subscribers has to allow for
  // that entry.
  EXPECT_EQ(b.onComplete.Count(), 1u) << "only the do-nothing handler";
}

TEST_F(AbstractTweenTest, DestroyingTheComponentKillsItsPlayWithoutCompletion) {
  // The mover animates another object, which outlives it.
  Load(R"({"id": "other", "name": "Other"},
          {"name": "M", "components": [{"type": "MoveTween", "_duration": 1, "_target": "#other",
           "_startPosition": [1, 0, 0], "_endPosition": [3, 0, 0]}]})");
  MoveTween& m = Get<MoveTween>("M");
  int done = 0;
  m.onComplete.Add([&] { ++done; });
  m.Execute(true);
  Step(0.5);
  // The play is half way, with the other object at 2. If it outlived its component it would carry
  // that object on to 3 and raise onComplete on a destroyed tween.
  Engine::SceneObject::Destroy(&Object("M"));
  Step(1);
  ExpectVec(Position("Other"), {2, 0, 0});
  EXPECT_EQ(done, 0);
  EXPECT_EQ(ActiveTweens(), 0u);
}

TEST_F(AbstractTweenTest, ATargetThatIsUnsetOrDestroyedMeansTheTweensOwnTransform) {
  Load(R"({"id": "other", "name": "Other"},
          {"name": "M", "components": [{"type": "MoveTween", "_duration": 1, "_target": "#other",
           "_startPosition": [1, 0, 0], "_endPosition": [3, 0, 0]}]})");
  MoveTween& m = Get<MoveTween>("M");
  EXPECT_EQ(&m.Target(), &Object("Other").GetTransform());
  // The reset on creation already goes through the target, so Other moves and the tween's own
  // object stays put.
  EXPECT_EQ(Position("Other"), Vec3(1, 0, 0));
  EXPECT_EQ(Position("M"), Vec3(0, 0, 0));
  // The target is looked up when asked for, so the fallback holds at once, without another load or
  // a new assignment.
  Engine::SceneObject::Destroy(&Object("Other"));
  EXPECT_EQ(&m.Target(), &m.GetTransform());
  m.Execute(true);
  Step(1);
  EXPECT_EQ(Position("M"), Vec3(3, 0, 0));
}

TEST_F(AbstractTweenTest, ExecuteOnEnablePlaysAtEveryActivation) {
  Load(Mover("M", R"("_executeOnEnable": true)"));
  MoveTween& m = Get<MoveTween>("M");
  EXPECT_FALSE(m.IsCompleted()) << "the first activation played it";
  Step(1);
  EXPECT_EQ(Position("M"), Vec3(3, 0, 0));
  // Switching the object off and on again is a second activation, and it starts another play from
  // the start value.
  Object("M").SetActive(false);
  Object("M").SetActive(true);
  EXPECT_EQ(Position("M"), Vec3(1, 0, 0)) << "reset for the new play";
  EXPECT_FALSE(m.IsCompleted());
}

TEST_F(AbstractTweenTest, TimeScaleStopsATweenUnlessItIgnoresIt) {
  Load(Mover("Scaled") + "," + Mover("Real", R"("_ignoreTimeScale": true)"));
  Get<MoveTween>("Scaled").Execute(true);
  Get<MoveTween>("Real").Execute(true);
  // Both plays are already running when the scale drops to 0, so it is read during the update and
  // not fixed at Execute.
  runtime->GetClock().TimeScale = 0;
  Step(0.5);
  EXPECT_EQ(Position("Scaled"), Vec3(1, 0, 0));
  ExpectVec(Position("Real"), {2, 0, 0});
}

TEST_F(AbstractTweenTest, WorldSpaceMovesIgnoreTheParent) {
  Load(R"({"id": "p", "name": "P", "transform": {"position": [10, 0, 0]}},
          {"name": "W", "parent": "p", "components": [{"type": "MoveTween", "_duration": 1, "_useLocalSpace": false,
           "_startPosition": [1, 0, 0], "_endPosition": [3, 0, 0]}]})");
  // The reset on creation writes the world position as well: with the parent at 10, a local write
  // would have put the object at 11.
  EXPECT_EQ(Object("P/W").GetTransform().Position(), Vec3(1, 0, 0));
  Get<MoveTween>("P/W").Execute(true);
  Step(1);
  EXPECT_EQ(Object("P/W").GetTransform().Position(), Vec3(3, 0, 0));
}

TEST_F(AbstractTweenTest, ConstructTweenHandsBackAPausedPlayDrivenByItsCaller) {
  MoveTween& m = LoadMover(R"("_delay": 3)");
  Engine::TweenHandle h = m.ConstructTween(true);
  EXPECT_EQ(h, m.Tween());
  EXPECT_FALSE(h.IsPlaying());
  // Five seconds would outlast both the delay of 3 and the duration of 1, yet the paused play does
  // not move.
  Step(5);
  EXPECT_EQ(Position("M"), Vec3(1, 0, 0));
  h.Goto(0.25f);
  // Goto counts from the end of the delay: 0.25 into the movement gives 1.5, despite the delay of
  // 3.
  ExpectVec(Position("M"), {1.5f, 0, 0});
  h.Goto(1);
  Step(1);
  EXPECT_EQ(Position("M"), Vec3(3, 0, 0));
  // A play driven by its caller raises neither callback, although it was taken to its very end.
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(m.IsCompleted()) << "untouched by ConstructTween";

  // A play it replaces is killed where it stands.
  EXPECT_FALSE(m.ConstructTween(false).IsPlaying());
  // The new play is the single one left; a replaced play that was merely paused would make this 2.
  EXPECT_EQ(ActiveTweens(), 1u);
}

TEST_F(AbstractTweenTest, AuthoredFieldsHaveTheirCodeDefaults) {
  Load(R"({"name": "D", "components": [{"type": "MoveTween"}]})");
  MoveTween& m = Get<MoveTween>("D");
  // A tween authored without a duration therefore finishes at the next update after Execute.
  EXPECT_EQ(m.Duration(), 0.0f);
  EXPECT_TRUE(m.IsCompleted());
  // Defaults written back out: the registry knows every authored field.
  const nlohmann::json doc = Engine::SceneLoader::Write({&Object("D")}, registry, nullptr);
  const nlohmann::json& c = doc["objects"][0]["components"][0];
  EXPECT_EQ(c["_ignoreTimeScale"], false);
  EXPECT_EQ(c["_delay"], 0);
  EXPECT_EQ(c["_easeType"], "Linear");
  EXPECT_EQ(c["_canBeInterrupted"], true);
  EXPECT_EQ(c["_executeOnEnable"], false);
  EXPECT_EQ(c["_overrideValueOnAwake"], true);
  EXPECT_EQ(c["_overrideValueOnExecute"], true);
  // The loop type has no effect until _loopCount is changed, as the default is a single pass.
  EXPECT_EQ(c["_loopType"], "Incremental");
  EXPECT_EQ(c["_loopCount"], 1);
  EXPECT_EQ(c["_useLocalSpace"], true);
}

TEST_F(AbstractTweenTest, ATweenDestroyedBeforeItsCreationNeverReportsCompletion) {
  // Game code may play a tween on an object that was never active: it gets no creation or
  // destruction hooks, and its play must still die with it.
  Load(R"({"id": "other", "name": "Other"},
          {"name": "Hidden", "active": false, "components": [{"type": "MoveTween", "_duration": 0, "_target": "#other",
           "_endPosition": [3, 0, 0]}]})");
  auto& hidden = *Object("Hidden").GetComponent<MoveTween>();
  int done = 0;
  hidden.onComplete.Add([&] { ++done; });
  // With a duration of 0 the play would complete at the next update, so the object is destroyed
  // before any frame runs.
  hidden.Execute(true);
  Engine::SceneObject::Destroy(&Object("Hidden"));
  // If the play had survived, these frames would complete it and call the handler.
  Frames(2);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(ActiveTweens(), 0u);
}
