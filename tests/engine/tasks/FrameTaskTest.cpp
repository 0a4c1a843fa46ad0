/*
 * Runs frame tasks on a component host, one simulated frame at a time, and checks when they resume
 * and when their memory is released. StartTask runs a body up to its first wait before it returns;
 * after that, Frames drives the resumes. The tests share g_events as an ordered trace, LiveFrames
 * as the number of coroutine frames and LiveTrackers as the number of argument copies still alive.
 * Both counts must return to zero however a task ends: by finishing, by Stop, by losing its host
 * or with the runtime. Frame time and time scale are set before a delay starts, so expected frame
 * numbers can be worked out by hand.
 */
#include "tests/engine/tasks/TaskTestSupport.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace Engine;
using namespace Engine::Testing;

namespace {

using Events = std::vector<std::string>;

// Counts one pass inside StartTask and one per resume, so one frame after the start the count is
// 2. The Ref is tested after the wait because the host may be gone by then. The counter belongs to
// the caller and must outlive the task.
FrameTask CountFrames(Ref<TaskHost> self, int* passes) {
  while (true) {
    ++*passes;
    co_await Wait::NextFrame();
    if (!self) co_return;
  }
}

// Takes the tag by value so the coroutine frame owns it; a reference to the caller's temporary
// would dangle after the wait. The tag is logged twice, once during StartTask and once on the
// resume.
FrameTask Note(std::string tag) {
  g_events.push_back(tag);
  co_await Wait::NextFrame();
  g_events.push_back(tag);
}

}  // namespace

class FrameTaskTest : public TaskTest {};

TEST_F(FrameTaskTest, FirstPassRunsInsideStartThenOncePerFrameAfterUpdate) {
  host->LogUpdates = true;
  TaskHandle handle = StartTask(*host, host->Loop(Tracker{}));
  // No frame has run yet, so this pass came from StartTask. Two frames then add two more, which
  // gives 3.
  EXPECT_EQ(host->Passes, 1);
  EXPECT_TRUE(handle.IsRunning());
  Frames(2);
  EXPECT_EQ(host->Passes, 3);
  // Resumes run after the components' OnUpdate and before their OnLateUpdate.
  EXPECT_EQ(g_events, (Events{"pass", "update", "pass", "late-update", "update", "pass", "late-update"}));
}

TEST_F(FrameTaskTest, TaskStartedInUpdateWaitsForTheNextFrame) {
  struct Starter : Component {
    TaskHost* Target = nullptr;
    bool Done = false;
    void OnUpdate() override {
      if (Done) return;
      // Set before the start so that later updates do not start a second task, which would spoil
      // the pass counts.
      Done = true;
      (void)StartTask(*Target, Target->Loop(Tracker{}));
    }
  };
  object->AddComponent<Starter>().Target = host;
  Frames(1);
  EXPECT_EQ(host->Passes, 1);  // the first pass only: the task phase of the same frame skips it
  Frames(1);
  EXPECT_EQ(host->Passes, 2);
}

TEST_F(FrameTaskTest, StopFromInsideEndsAtTheNextWaitAndFreesTheFrame) {
  struct SelfStopper : Component {
    TaskHandle Handle;
    int Before = 0, After = 0;
    FrameTask Body(Tracker tracker) {
      (void)tracker;
      // Handle is assigned when StartTask returns, after the first pass has already run. This wait
      // makes sure the body uses the real handle and not the empty one.
      co_await Wait::NextFrame();
      Handle.Stop();
      ++Before;  // the pass that stopped itself runs on to its next wait
      co_await Wait::NextFrame();
      ++After;
    }
  };
  auto& stopper = object->AddComponent<SelfStopper>();
  stopper.Handle = StartTask(stopper, stopper.Body(Tracker{}));
  EXPECT_EQ(LiveFrames(), 1u);
  // The first frame resumes the body, which stops itself and runs on to its second wait. The other
  // two would reach After if the stopped task were still scheduled.
  Frames(3);
  EXPECT_EQ(stopper.Before, 1);
  EXPECT_EQ(stopper.After, 0);
  EXPECT_FALSE(stopper.Handle.IsRunning());
  EXPECT_EQ(LiveFrames(), 0u);
  EXPECT_EQ(LiveTrackers(), 0);
  stopper.Handle.Stop();  // stopping an ended task is a no-op
}

TEST_F(FrameTaskTest, StopFromOutsideFreesAtOnceAndNeverResumes) {
  TaskHandle handle = StartTask(*host, host->Loop(Tracker{}));
  // Copies of a handle refer to the same task, so stopping the copy must show in the original.
  TaskHandle copy = handle;
  Frames(1);
  copy.Stop();
  EXPECT_FALSE(handle.IsRunning());
  // Checked before another frame runs: a task that is suspended when Stop is called is freed
  // inside that call.
  EXPECT_EQ(LiveFrames(), 0u);
  EXPECT_EQ(LiveTrackers(), 0);
  Frames(2);
  EXPECT_EQ(host->Passes, 2);
  // A default handle refers to no task; Stop and IsRunning must accept it.
  TaskHandle empty;
  empty.Stop();
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_FALSE(empty.IsRunning());
}

// One way for a host to go away and, where it can come back, the way to bring it back. An empty
// Restore skips the second half of the test.
struct HostLossCase {
  const char* Name;
  std::function<void(SceneObject&, TaskHost&)> Lose;
  std::function<void(SceneObject&, TaskHost&)> Restore;  // may be empty
};

class FrameTaskHostLossTest : public TaskTest, public ::testing::WithParamInterface<HostLossCase> {};

TEST_P(FrameTaskHostLossTest, TaskEndsWithItsHostAndNeverResumes) {
  const HostLossCase& c = GetParam();
  int passes = 0;
  TaskHandle nested = StartTask(*host, host->Loop(Tracker{}));
  // A second task on the same host, with its own counter outside the host. That counter can still
  // be read after the host is destroyed, when host->Passes cannot.
  TaskHandle counting = StartTask(*host, CountFrames(Ref<TaskHost>(host), &passes));
  Frames(1);
  ASSERT_EQ(host->Passes, 2);
  c.Lose(*object, *host);
  // Gives the tasks a chance to resume after the loss. With the start and one earlier frame, both
  // counters stand at 2 and must stay there.
  Frames(1);
  EXPECT_FALSE(nested.IsRunning());
  EXPECT_FALSE(counting.IsRunning());
  EXPECT_EQ(LiveFrames(), 0u);
  EXPECT_EQ(LiveTrackers(), 0);
  // The host is touched again only in this branch, because in the destroyed cases the pointer no
  // longer refers to a live component.
  if (c.Restore) {
    c.Restore(*object, *host);
    Frames(3);
    EXPECT_EQ(host->Passes, 2) << "re-activating the host does not restart its tasks";
  }
  EXPECT_EQ(passes, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameTaskHostLossTest,
    ::testing::Values(HostLossCase{"Deactivated", [](SceneObject& o, TaskHost&) { o.SetActive(false); },
                                   [](SceneObject& o, TaskHost&) { o.SetActive(true); }},
                      HostLossCase{"Disabled", [](SceneObject&, TaskHost& h) { h.SetEnabled(false); },
                                   [](SceneObject&, TaskHost& h) { h.SetEnabled(true); }},
                      HostLossCase{"OffAndOnInOneFrame",
                                   [](SceneObject& o, TaskHost&) {
                                     // No frame runs between the two calls, so the host is active
                                     // again when the next task phase comes. A check of the active
                                     // state at resume time would miss the change; the task has to
                                     // end because of the deactivation itself.
                                     o.SetActive(false);
                                     o.SetActive(true);
                                   },
                                   nullptr},
                      HostLossCase{"ComponentDestroyed",
                                   [](SceneObject&, TaskHost& h) { SceneObject::DestroyComponent(&h); }, nullptr},
                      HostLossCase{"ObjectDestroyed", [](SceneObject& o, TaskHost&) { SceneObject::Destroy(&o); },
                                   nullptr}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(FrameTaskTest, TaskThatDestroysItsHostIsNotResumed) {
  struct Suicidal : Component {
    int After = 0;
    FrameTask Body() {
      co_await Wait::NextFrame();
      // Destroys the object that owns this component while the component's own coroutine is
      // running. The body may run on to its next wait, but from there it must be freed and not
      // resumed.
      SceneObject::Destroy(&Owner());
      co_await Wait::NextFrame();
      ++After;
    }
  };
  auto& s = object->AddComponent<Suicidal>();
  // Taken before the frames run, because the plain reference dangles once the object is destroyed.
  // The Ref turns false instead and can still be tested.
  Ref<Suicidal> ref(s);
  (void)StartTask(s, s.Body());
  Frames(3);
  EXPECT_FALSE(ref);
  EXPECT_EQ(LiveFrames(), 0u);
}

TEST_F(FrameTaskTest, StartOnAnInactiveHostIsRejectedAndTheFrameFreed) {
  ExpectErrors();
  host->SetEnabled(false);
  // The coroutine and its Tracker exist before StartTask looks at the host. Refusing the start
  // therefore has to destroy them, and the body must not run even its first pass.
  TaskHandle handle = StartTask(*host, host->Loop(Tracker{}));
  EXPECT_TRUE(handle.IsEmpty());
  EXPECT_EQ(host->Passes, 0);
  EXPECT_EQ(LiveFrames(), 0u);
  EXPECT_EQ(LiveTrackers(), 0);
  EXPECT_TRUE(log.ContainsError("not active and enabled"));
}

TEST_F(FrameTaskTest, NeverStartedTasksFreeTheirFramesAndArguments) {
  {
    // Calling the coroutine function builds the frame and stores the argument, but the body stays
    // suspended, so Passes is still 0.
    FrameTask lazy = host->Loop(Tracker{});
    // The argument proves the frame is there: a compiler may place an unescaped frame without
    // operator new, so frame counts are only compared with zero.
    EXPECT_EQ(LiveTrackers(), 1);
    EXPECT_EQ(host->Passes, 0);
    // A move hands over the one frame without copying it: the tracker count stays at 1 and the
    // source becomes invalid. The frame is freed when the new owner leaves this scope.
    FrameTask moved = std::move(lazy);
    EXPECT_FALSE(lazy.IsValid());  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(LiveTrackers(), 1);
  }
  EXPECT_EQ(LiveFrames(), 0u);
  EXPECT_EQ(LiveTrackers(), 0);
}

TEST_F(FrameTaskTest, ResumesRunInStartOrder) {
  (void)StartTask(*host, Note("a"));
  (void)StartTask(*host, Note("b"));
  (void)StartTask(*host, Note("c"));
  // The first three entries come from the starts and the next three from this frame, in the same
  // order.
  Frames(1);
  EXPECT_EQ(g_events, (Events{"a", "b", "c", "a", "b", "c"}));
}

// --- time ----------------------------------------------------------------------------------------

namespace {

// Writes down the unscaled time for both kinds of wait, so a game-time delay can be measured
// against real time. The target must outlive the task; it keeps its initial -1 while the wait has
// not ended.
FrameTask WaitThenMark(bool real, double seconds, double* doneAt, Tracker tracker) {
  (void)tracker;
  if (real) {
    co_await Wait::RealSeconds(seconds);
  } else {
    co_await Wait::Seconds(seconds);
  }
  *doneAt = Runtime::Current().GetClock().UnscaledTime;
}

}  // namespace

// FramesUntilDone is worked out for frames of 0.1 s. At half scale a frame adds 0.05 s of game
// time, so 0.5 s takes 10 frames; real time ignores the scale and takes 5.
struct DelayCase {
  const char* Name;
  bool Real;
  double Seconds;
  float TimeScale;
  int FramesUntilDone;  // -1: still waiting after 120 frames
};

class FrameTaskDelayTest : public TaskTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(FrameTaskDelayTest, DelaysFollowTheirClock) {
  const DelayCase& c = GetParam();
  runtime->HeadlessFrameTime = 0.1;
  Time::SetTimeScale(c.TimeScale);
  double doneAt = -1;
  TaskHandle handle = StartTask(*host, WaitThenMark(c.Real, c.Seconds, &doneAt, Tracker{}));
  // 120 frames are 12 s of real time, far beyond the 0.5 s delay, yet at scale zero no game time
  // passes. The task must still be waiting and doneAt still -1.
  if (c.FramesUntilDone < 0) {
    Frames(120);
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_LT(doneAt, 0);
    return;
  }
  // Stops one frame short to catch a wait that ends early. For the zero delays this is Frames(0),
  // which checks that the task did not finish inside StartTask.
  Frames(c.FramesUntilDone - 1);
  EXPECT_TRUE(handle.IsRunning()) << "done too early";
  Frames(1);
  EXPECT_FALSE(handle.IsRunning()) << "not done in time";
  // The tolerance allows for rounding, since 0.1 has no exact binary form and the clock may add it
  // up frame by frame.
  EXPECT_NEAR(doneAt, 0.1 * c.FramesUntilDone, 1e-9);
  EXPECT_EQ(LiveFrames(), 0u);
  EXPECT_EQ(LiveTrackers(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameTaskDelayTest,
                         ::testing::Values(DelayCase{"GameTime", false, 0.5, 1, 5},
                                           DelayCase{"GameTimeHalfScale", false, 0.5, 0.5f, 10},
                                           DelayCase{"GameTimeStandsStillAtScaleZero", false, 0.5, 0, -1},
                                           DelayCase{"RealTimeGoesOnAtScaleZero", true, 0.5, 0, 5},
                                           DelayCase{"RealTimeIgnoresScale", true, 0.3, 2, 3},
                                           DelayCase{"ZeroWaitsOneFrame", false, 0, 1, 1},
                                           DelayCase{"ZeroRealWaitsOneFrame", true, 0, 0, 1}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST_F(FrameTaskTest, GameTimeDelayResumesWhenTheScaleComesBack) {
  runtime->HeadlessFrameTime = 0.1;
  double doneAt = -1;
  TaskHandle handle = StartTask(*host, WaitThenMark(false, 0.25, &doneAt, Tracker{}));
  Frames(2);  // 0.2 s of game time
  Time::SetTimeScale(0);
  Frames(50);
  EXPECT_TRUE(handle.IsRunning());
  Time::SetTimeScale(1);
  // This frame takes game time from 0.2 to 0.3 s, past the 0.25 s delay. Real time has then seen 2
  // + 50 + 1 frames, which is 5.3 s.
  Frames(1);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_NEAR(doneAt, 5.3, 1e-9);
}

TEST_F(FrameTaskTest, BadDelaysAreLoggedAndWaitOneFrame) {
  ExpectErrors();
  double nanAt = -1, negativeAt = -1, infAt = -1;
  (void)StartTask(*host, WaitThenMark(false, std::numeric_limits<double>::quiet_NaN(), &nanAt, Tracker{}));
  (void)StartTask(*host, WaitThenMark(false, -3, &negativeAt, Tracker{}));
  (void)StartTask(*host, WaitThenMark(true, std::numeric_limits<double>::infinity(), &infAt, Tracker{}));
  // Checked before any frame runs: the three bad values are reported at the wait itself, inside
  // the start calls.
  EXPECT_EQ(log.CountErrors(), 3u);
  Frames(1);
  EXPECT_GT(nanAt, 0);
  EXPECT_GT(negativeAt, 0);
  EXPECT_GT(infAt, 0);
}

// --- conditions and end of frame -----------------------------------------------------------------

TEST_F(FrameTaskTest, UntilAndWhileCheckOncePerFrameFromTheNextFrame) {
  // Checks counts calls of the first condition alone. Flag starts true, so Until can end at its
  // first check while the While that follows has to keep waiting.
  struct Waiter : Component {
    bool Flag = true;
    int Checks = 0;
    std::vector<std::string> Steps;
    FrameTask Body() {
      co_await Wait::Until([this] {
        ++Checks;
        return Flag;
      });
      Steps.push_back("until");
      co_await Wait::While([this] { return Flag; });
      Steps.push_back("while");
    }
  };
  auto& w = object->AddComponent<Waiter>();
  TaskHandle handle = StartTask(w, w.Body());
  EXPECT_EQ(w.Checks, 0);  // never completes inside the start call, even when already true
  Frames(1);
  EXPECT_EQ(w.Checks, 1);
  EXPECT_EQ(w.Steps, (Events{"until"}));
  // Flag is still true, so three more checks of the While condition must not end it. Clearing the
  // flag then ends the task in the very next frame.
  Frames(3);
  EXPECT_EQ(w.Steps, (Events{"until"}));
  w.Flag = false;
  Frames(1);
  EXPECT_EQ(w.Steps, (Events{"until", "while"}));
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(FrameTaskTest, ConditionThatThrowsFailsTheTaskWithItsName) {
  ExpectUnobservedErrors();
  struct Thrower : Component {
    FrameTask Body() {
      // The return type is spelled out because a lambda that only throws would be deduced to
      // return void, which is no condition.
      co_await Wait::Until([]() -> bool { throw std::runtime_error("bad condition"); });
    }
  };
  auto& t = object->AddComponent<Thrower>();
  TaskHandle handle = StartTask(t, t.Body(), "Checker");
  Frames(1);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(log.ContainsError("Task 'Checker' failed: bad condition"));
  EXPECT_EQ(Scheduler().UnobservedErrorCount(), 1u);
}

TEST_F(FrameTaskTest, EndOfFrameResumesAfterTheLateHandlers) {
  host->LogUpdates = true;
  (void)runtime->AddPhaseHandler(
      FramePhase::Late, [] { g_events.push_back("late-handler"); }, 1000);
  // A static member function has no captures and no object behind it, so the suspended coroutine
  // depends on nothing that could go out of scope.
  struct EndOfFrameTask {
    static FrameTask Run() {
      g_events.push_back("start");
      co_await Wait::EndOfFrame();
      g_events.push_back("end-of-frame");
      co_await Wait::EndOfFrame();
      g_events.push_back("end-of-frame");
    }
  };
  // Outside a frame: the next frame's end.
  (void)StartTask(*host, EndOfFrameTask::Run());
  // The second wait begins at the end of the first frame and must last until the end of the next
  // one. If it were met at once, both end-of-frame entries would land in the first frame.
  Frames(2);
  EXPECT_EQ(g_events, (Events{"start", "update", "late-update", "late-handler", "end-of-frame", "update", "late-update",
                              "late-handler", "end-of-frame"}));
}

TEST_F(FrameTaskTest, EndOfFrameAwaitedDuringUpdateResumesInTheSameFrame) {
  struct Starter : Component {
    TaskHost* Target = nullptr;
    bool Done = false;
    static FrameTask Run() {
      co_await Wait::EndOfFrame();
      g_events.push_back("end-of-frame");
    }
    void OnUpdate() override {
      // Sets the flag and tests its old value in one step, so the task starts in the first update
      // alone.
      if (std::exchange(Done, true)) return;
      (void)StartTask(*Target, Run());
    }
    void OnLateUpdate() override { g_events.push_back("late-update"); }
  };
  object->AddComponent<Starter>().Target = host;
  Frames(1);
  EXPECT_EQ(g_events, (Events{"late-update", "end-of-frame"}));
}

// --- nesting -------------------------------------------------------------------------------------

namespace {

// Three passes with two waits between them: one step at the start and one in each of the next two
// frames.
FrameTask Inner(Tracker tracker, int* steps) {
  (void)tracker;
  ++*steps;
  co_await Wait::NextFrame();
  ++*steps;
  co_await Wait::NextFrame();
  ++*steps;
}

// Awaits two inner tasks one after the other and notes the step count after each, which shows when
// control came back to the caller.
FrameTask Outer(Tracker tracker, int* steps, std::vector<int>* seen) {
  (void)tracker;
  co_await Inner(Tracker{}, steps);
  seen->push_back(*steps);
  co_await Inner(Tracker{}, steps);
  seen->push_back(*steps);
}

}  // namespace

TEST_F(FrameTaskTest, AwaitingAFrameTaskRunsItInsideTheCaller) {
  int steps = 0;
  std::vector<int> seen;
  TaskHandle handle = StartTask(*host, Outer(Tracker{}, &steps, &seen));
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(LiveTrackers(), 3);  // alive: the outer's and the inner's copies, and the await's argument
  // The first frame makes step 2. The second makes step 3, ends the inner task, returns to the
  // caller, which notes 3, and starts the second inner task, which makes step 4. Two further
  // frames reach 6.
  Frames(2);
  EXPECT_EQ(seen, (std::vector<int>{3}));
  EXPECT_EQ(steps, 4);  // the second inner task's first pass ran in the same resume
  Frames(2);
  EXPECT_EQ(seen, (std::vector<int>{3, 6}));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(LiveFrames(), 0u);
}

TEST_F(FrameTaskTest, NestedTasksEndWithTheOuterHost) {
  int steps = 0;
  std::vector<int> seen;
  (void)StartTask(*host, Outer(Tracker{}, &steps, &seen));
  EXPECT_EQ(LiveTrackers(), 3);  // the outer's copy, the argument temporary of the await, the inner's copy
  // The inner task was not started on the host itself, yet it must end too, because it is awaited
  // by a task that was.
  object->SetActive(false);
  Frames(3);
  EXPECT_EQ(steps, 1);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(LiveFrames(), 0u);
  EXPECT_EQ(LiveTrackers(), 0);
}

TEST_F(FrameTaskTest, ExceptionInAFrameTaskIsLoggedWithItsName) {
  ExpectUnobservedErrors();
  struct Failing {
    static FrameTask Run() {
      // Moves the throw into a frame: StartTask returns normally and the failure is met by
      // whatever resumes the task.
      co_await Wait::NextFrame();
      throw std::runtime_error("boom");
    }
  };
  TaskHandle named = StartTask(*host, Failing::Run(), "Logic");
  TaskHandle unnamed = StartTask(*host, Failing::Run());
  Frames(1);
  EXPECT_FALSE(named.IsRunning());
  EXPECT_TRUE(log.ContainsError("Task 'Logic' failed: boom"));
  EXPECT_TRUE(log.ContainsError("Task 'Host' failed: boom"));  // the host object's name by default
  EXPECT_EQ(Scheduler().UnobservedErrorCount(), 2u);
}

TEST_F(FrameTaskTest, SuspendedTasksAreFreedWithTheRuntime) {
  (void)StartTask(*host, host->Loop(Tracker{}));
  Frames(1);
  EXPECT_EQ(LiveFrames(), 1u);
  // The task is suspended at this point, so its frame can be freed only by destroying it, without
  // running the rest of the body.
  runtime.reset();
  EXPECT_EQ(LiveFrames(), 0u);
  EXPECT_EQ(LiveTrackers(), 0);
  // Leaves the fixture with a runtime again after the test has destroyed the first one.
  runtime = std::make_unique<Runtime>();
}

TEST_F(FrameTaskTest, TasksStartAndStopOthersFromInsideAResume) {
  struct Conductor : Component {
    TaskHandle Victim;
    TaskHandle Started;
    FrameTask Body() {
      co_await Wait::NextFrame();
      g_events.push_back("conductor");
      // Runs while the scheduler is in the middle of resuming tasks, and the next line adds a task
      // in the same pass. Neither may disturb the walk over the remaining tasks.
      Victim.Stop();
      Started = StartTask(*this, Note("started"));
    }
  };
  auto& conductor = object->AddComponent<Conductor>();
  (void)StartTask(conductor, conductor.Body());
  // Started after the conductor so that its turn comes later in the frame. The conductor is
  // already waiting by now and reads Victim on its first resume.
  conductor.Victim = StartTask(*host, host->Loop(Tracker{}));
  // Removes what the first passes may have logged, so the trace below starts with the conductor's
  // resume.
  g_events.clear();
  Frames(1);
  // The victim came after the conductor in start order, so it is stopped before its turn; the new
  // task's first pass runs inside the start, and it resumes only in the next frame.
  EXPECT_EQ(g_events, (Events{"conductor", "started"}));
  EXPECT_FALSE(conductor.Victim.IsRunning());
  EXPECT_EQ(LiveTrackers(), 0);
  Frames(1);
  EXPECT_EQ(g_events, (Events{"conductor", "started", "started"}));
  EXPECT_FALSE(conductor.Started.IsRunning());
}
