/*
 * Exercises the awaitable Task type: values and exceptions passed to an awaiter, cancellation,
 * owners and waiting for several tasks. A task does nothing until it is awaited or handed to
 * Forget, which runs it to its first wait and returns a handle. From there the tests step frames
 * and compare g_events, the handle's state and the counts of live coroutine frames and argument
 * copies. A CancellationTokenSource ends a wait by exception, while stopping a handle, or losing
 * an owner or host, frees the suspended coroutines without resuming them.
 */
#include "tests/engine/tasks/TaskTestSupport.h"

#include <stdexcept>

using namespace Engine;
using namespace Engine::Testing;

namespace {

using Events = std::vector<std::string>;

// Needs one frame because of the Yield. The Tracker is there for its lifetime: it shows whether
// the coroutine's arguments are released.
Task<int> Add(int a, int b, Tracker tracker) {
  (void)tracker;
  co_await Task<>::Yield();
  co_return a + b;
}

// Has no wait, so an awaiter gets the value in the same pass. This covers a task that finishes
// without ever suspending.
Task<int> Immediate(int value) {
  co_return value;
}

// Waits first so that the exception comes up during a later frame and not inside the call that
// starts the task.
Task<int> Throws(std::string message) {
  co_await Task<>::NextFrame();
  throw std::runtime_error(message);
}

// Adds 3 from a task that takes one frame and 10 from one that takes none, so 13 is ready after a
// single frame.
Task<> SumInto(int* out, Tracker tracker) {
  (void)tracker;
  int first = co_await Add(1, 2, Tracker{});
  int second = co_await Immediate(10);
  *out = first + second;
}

// An empty token never cancels. With a cancelled one the Delay throws, so the start entry stays in
// the trace without its done entry.
Task<> DelayThenMark(double seconds, CancellationToken token, std::string tag, Tracker tracker) {
  (void)tracker;
  g_events.push_back(tag + ":start");
  co_await Task<>::Delay(seconds, token);
  g_events.push_back(tag + ":done");
}

}  // namespace

class AwaitableTaskTest : public TaskTest {};

TEST_F(AwaitableTaskTest, AwaitedValuesArriveAndFramesAreFreed) {
  int sum = 0;
  TaskHandle handle = SumInto(&sum, Tracker{}).Forget("sum");
  EXPECT_TRUE(handle.IsRunning());
  EXPECT_EQ(LiveTrackers(), 3);  // the root's and the child's copies, and the await's argument
  Frames(1);
  EXPECT_EQ(sum, 13);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(LiveFrames(), 0u);
  EXPECT_EQ(LiveTrackers(), 0);
}

TEST_F(AwaitableTaskTest, TasksAreLazyUntilStartedOrAwaited) {
  {
    // Goes out of scope without being started, so its destructor has to free the frame and the
    // stored argument.
    Task<int> never = Add(1, 1, Tracker{});
    EXPECT_EQ(LiveTrackers(), 1);
  }
  EXPECT_EQ(LiveFrames(), 0u);
  EXPECT_EQ(LiveTrackers(), 0);
  Task<> task = DelayThenMark(1, {}, "lazy", Tracker{});
  // The arguments are already stored, but the body has not run; Forget below brings the first
  // entry.
  EXPECT_TRUE(g_events.empty());
  (void)std::move(task).Forget("lazy");
  EXPECT_EQ(g_events, (Events{"lazy:start"}));
}

TEST_F(AwaitableTaskTest, ExceptionsPropagateToTheAwaiter) {
  struct Catcher {
    static Task<> Run(std::string* caught) {
      try {
        (void)co_await Throws("inner failure");
      } catch (const std::runtime_error& e) {
        *caught = e.what();
      }
    }
  };
  std::string caught;
  (void)Catcher::Run(&caught).Forget("catcher");
  // The exception is thrown in this frame and has to cross the co_await into the try block of the
  // waiting coroutine.
  Frames(1);
  EXPECT_EQ(caught, "inner failure");
  EXPECT_EQ(LiveFrames(), 0u);
}

TEST_F(AwaitableTaskTest, UnobservedErrorIsLoggedWithTheTaskName) {
  ExpectUnobservedErrors();
  struct Outer {
    static Task<> Run() { (void)co_await Throws("lost"); }
  };
  (void)Forget(Outer::Run(), "Monitor");
  EXPECT_EQ(Scheduler().UnobservedErrorCount(), 0u);
  Frames(1);
  EXPECT_TRUE(log.ContainsError("Task 'Monitor' failed: lost"));
  // The exception passes through two tasks, the thrower and its awaiter, but is counted once,
  // under the name given to the outermost one.
  EXPECT_EQ(Scheduler().UnobservedErrorCount(), 1u);
  EXPECT_EQ(LiveFrames(), 0u);
}

TEST_F(AwaitableTaskTest, CancelledDelayEndsQuietly) {
  runtime->HeadlessFrameTime = 0.1;
  CancellationTokenSource source;
  TaskHandle handle = DelayThenMark(1, source.Token(), "d", Tracker{}).Forget("delay");
  Frames(3);
  // 0.3 s of the 1 s delay have passed, so the end in the next frame comes from the cancellation
  // and not from the clock.
  source.Cancel();
  EXPECT_TRUE(source.IsCancellationRequested());
  Frames(1);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(g_events, (Events{"d:start"}));
  // The cancellation leaves the body as an uncaught exception, yet it must not count as an error
  // the way an ordinary one does.
  EXPECT_EQ(Scheduler().UnobservedErrorCount(), 0u);
  EXPECT_EQ(LiveFrames(), 0u);
  EXPECT_EQ(LiveTrackers(), 0);
}

TEST_F(AwaitableTaskTest, CancellationIsSeenWhileTimeStandsStill) {
  // At scale zero the delay itself can never run out, so the task can end only if the token is
  // checked apart from the time.
  Time::SetTimeScale(0);
  CancellationTokenSource source;
  TaskHandle handle = DelayThenMark(0.5, source.Token(), "d", Tracker{}).Forget("delay");
  Frames(10);
  EXPECT_TRUE(handle.IsRunning());
  source.Cancel();
  Frames(1);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(g_events, (Events{"d:start"}));
}

TEST_F(AwaitableTaskTest, AlreadyCancelledTokenThrowsAtTheWait) {
  struct Observer {
    static Task<> Run(CancellationToken token, bool* caught) {
      try {
        // With a token that is already cancelled, this throws before it suspends, so the catch
        // block runs before Forget returns.
        co_await Task<>::Delay(10, token);
      } catch (const OperationCanceled&) {
        *caught = true;
      }
    }
  };
  CancellationTokenSource source;
  source.Cancel();
  bool caught = false;
  TaskHandle handle = Observer::Run(source.Token(), &caught).Forget("observer");
  EXPECT_TRUE(caught);  // inside the start call: no frame passes
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(AwaitableTaskTest, LinkedAndDestroyBoundSources) {
  CancellationTokenSource parent;
  CancellationTokenSource other;
  CancellationTokenSource linked = CancellationTokenSource::CreateLinked({parent.Token(), other.Token()});
  CancellationTokenSource copy = linked;  // NOLINT(performance-unnecessary-copy-initialization): copies share state
  EXPECT_FALSE(linked.IsCancellationRequested());
  // One cancelled parent is enough to cancel the linked source, and the copy sees it because it
  // shares the same state. The other parent stays as it was.
  other.Cancel();
  EXPECT_TRUE(copy.IsCancellationRequested());
  EXPECT_FALSE(parent.IsCancellationRequested());

  CancellationTokenSource own = CancellationTokenSource::CreateLinked({parent.Token()});
  own.Cancel();
  EXPECT_FALSE(parent.IsCancellationRequested()) << "cancelling a linked source leaves its parents alone";

  CancellationToken none;
  EXPECT_FALSE(none.CanBeCanceled());
  EXPECT_FALSE(CancellationToken::None().IsCancellationRequested());
  EXPECT_NO_THROW(none.ThrowIfCancellationRequested());
  // A cancelled token throws here, while the empty one above passes the same call.
  EXPECT_THROW(own.Token().ThrowIfCancellationRequested(), OperationCanceled);

  CancellationTokenSource onDestroy = CancellationTokenSource::CancelOnDestroy(*host);
  CancellationToken token = onDestroy.Token();
  TaskHandle waiting = DelayThenMark(100, token, "bound", Tracker{}).Forget("bound");
  Frames(1);
  EXPECT_FALSE(token.IsCancellationRequested());
  // Destroys the host component along with its object. The token must report this at once, before
  // a frame runs, and the waiting task then ends through its cancelled Delay.
  SceneObject::Destroy(object);
  EXPECT_TRUE(token.IsCancellationRequested());
  Frames(2);
  EXPECT_FALSE(waiting.IsRunning());
  EXPECT_EQ(g_events, (Events{"bound:start"}));
}

TEST_F(AwaitableTaskTest, ForgetBoundToAnOwnerEndsWithIt) {
  struct Forever {
    static Task<> Run(Tracker tracker, int* passes) {
      (void)tracker;
      while (true) {
        ++*passes;
        co_await Task<>::Yield();
      }
    }
  };
  int passes = 0;
  // Here the owner is a scene object, and the task is tied to its destruction alone. A frame task
  // differs: it ends when its host is deactivated.
  TaskHandle bound = Forever::Run(Tracker{}, &passes).Forget(*object, "bound");
  Frames(2);
  // One pass from Forget and two from the frames. The next frame adds a fourth even though the
  // object is inactive.
  EXPECT_EQ(passes, 3);
  object->SetActive(false);  // an owner ends the task only by being destroyed
  Frames(1);
  EXPECT_EQ(passes, 4);
  SceneObject::Destroy(object);
  Frames(2);
  EXPECT_EQ(passes, 4);
  EXPECT_FALSE(bound.IsRunning());
  EXPECT_EQ(LiveFrames(), 0u);
  EXPECT_EQ(LiveTrackers(), 0);
}

TEST_F(AwaitableTaskTest, WaitUntilWithToken) {
  struct Waiter {
    // The flag comes in as a pointer so that a change made by the test later is visible to the
    // suspended wait; the test's variable must outlive the task.
    static Task<> Run(const bool* flag, CancellationToken token, std::string tag) {
      co_await Task<>::WaitUntil([flag] { return *flag; }, token);
      g_events.push_back(tag);
    }
  };
  bool flag = false;
  CancellationTokenSource source;
  (void)Waiter::Run(&flag, {}, "plain").Forget();
  TaskHandle cancelled = Waiter::Run(&flag, source.Token(), "cancelled").Forget();
  Frames(2);
  // Cancelled while the flag is still false. When the flag turns true, one waiter is left to log
  // its tag.
  source.Cancel();
  Frames(1);
  EXPECT_FALSE(cancelled.IsRunning());
  flag = true;
  Frames(1);
  EXPECT_EQ(g_events, (Events{"plain"}));
}

TEST_F(AwaitableTaskTest, FrameTaskAwaitsATaskAndStopsItWithTheHost) {
  struct Zoomer : Component {
    std::vector<std::string> Steps;
    FrameTask Body(CancellationToken token) {
      Steps.push_back("zoom");
      // A frame task may wait for a Task; the awaited one then runs as part of it and shares its
      // end.
      co_await ZoomIn(token);
      Steps.push_back("refresh");
    }
    static Task<> ZoomIn(CancellationToken token) { co_await Task<>::Delay(0.5, token); }
  };
  runtime->HeadlessFrameTime = 0.1;
  auto& zoomer = object->AddComponent<Zoomer>();
  CancellationTokenSource source;
  TaskHandle handle = StartTask(zoomer, zoomer.Body(source.Token()));
  // Five frames of 0.1 s cover the 0.5 s delay, and the refresh step follows in the same frame as
  // the end of the wait.
  Frames(5);
  EXPECT_EQ(zoomer.Steps, (Events{"zoom", "refresh"}));
  EXPECT_FALSE(handle.IsRunning());

  zoomer.Steps.clear();
  handle = StartTask(zoomer, zoomer.Body(source.Token()));
  // The token is not cancelled here, so the nested wait has to be ended by the disabled host. The
  // ten frames that follow would be enough for the delay to run out twice.
  zoomer.SetEnabled(false);
  Frames(10);
  EXPECT_EQ(zoomer.Steps, (Events{"zoom"}));
  EXPECT_EQ(LiveFrames(), 0u);
}

TEST_F(AwaitableTaskTest, WhenAllWaitsForEveryTask) {
  runtime->HeadlessFrameTime = 0.1;
  struct All {
    static Task<> Run() {
      std::vector<Task<>> tasks;
      tasks.push_back(DelayThenMark(0.2, {}, "a", Tracker{}));
      tasks.push_back(DelayThenMark(0.4, {}, "b", Tracker{}));
      // The tasks in the vector have not begun yet; WhenAll starts them in order, so both start
      // entries appear before any frame runs.
      co_await WhenAll(std::move(tasks));
      g_events.push_back("all");
    }
  };
  TaskHandle handle = All::Run().Forget("all");
  EXPECT_EQ(g_events, (Events{"a:start", "b:start"}));
  // Four frames of 0.1 s finish both delays, of 0.2 s and 0.4 s. The waiting coroutine goes on one
  // frame after the last child is done, hence the extra frame below.
  Frames(4);
  EXPECT_EQ(g_events, (Events{"a:start", "b:start", "a:done", "b:done"}));
  Frames(1);
  EXPECT_EQ(g_events, (Events{"a:start", "b:start", "a:done", "b:done", "all"}));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(LiveFrames(), 0u);
}

TEST_F(AwaitableTaskTest, WhenAllRethrowsAndStoppingItStopsTheChildren) {
  struct All {
    // Takes the vector by value so that the coroutine owns the tasks, even after the caller's
    // scope has ended.
    static Task<> Run(std::vector<Task<>> tasks, std::string* caught) {
      try {
        co_await WhenAll(std::move(tasks));
      } catch (const std::exception& e) {
        *caught = e.what();
      }
    }
  };
  std::string caught;
  {
    std::vector<Task<>> tasks;
    tasks.push_back(DelayThenMark(0.1, {}, "ok", Tracker{}));
    // The lambda is called on the spot and its closure is gone before the task runs. This works
    // because it captures nothing; a captured value would be read from a dead object.
    tasks.push_back([]() -> Task<> { (void)co_await Throws("child failed"); }());
    (void)All::Run(std::move(tasks), &caught).Forget("all");
  }
  Frames(12);
  EXPECT_EQ(caught, "child failed");

  std::vector<Task<>> slow;
  slow.push_back(DelayThenMark(100, {}, "slow", Tracker{}));
  TaskHandle handle = All::Run(std::move(slow), &caught).Forget("slow");
  Frames(1);
  // The one tracker left belongs to the slow child, which also shows that the earlier "ok" task
  // has released its own.
  EXPECT_EQ(LiveTrackers(), 1);
  // Stopping the outer task has to free the child it waits for within the same call, with no frame
  // in between.
  handle.Stop();
  EXPECT_EQ(LiveFrames(), 0u);
  EXPECT_EQ(LiveTrackers(), 0);
}

TEST_F(AwaitableTaskTest, EmptyTasksAreRejected) {
  ExpectErrors();
  Task<> task = DelayThenMark(1, {}, "x", Tracker{});
  // The move empties the source. Forget on it then has nothing to start, logs an error and returns
  // an empty handle; StartTask below treats a moved-from frame task the same way.
  Task<> moved = std::move(task);
  TaskHandle handle = std::move(task).Forget("empty");  // NOLINT(bugprone-use-after-move)
  EXPECT_TRUE(handle.IsEmpty());
  EXPECT_TRUE(log.ContainsError("empty"));
  FrameTask frame = host->Loop(Tracker{});
  FrameTask other = std::move(frame);
  EXPECT_TRUE(StartTask(*host, std::move(frame)).IsEmpty());  // NOLINT(bugprone-use-after-move)
}
