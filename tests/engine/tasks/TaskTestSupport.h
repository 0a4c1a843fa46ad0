#pragma once
// Shared pieces of the task tests: a fixture that also proves every coroutine frame is freed, a
// lifetime counter to pass into coroutines by value, and a host component that records calls.

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tasks/Tasks.h"
#include "tests/common/TestRuntime.h"

#include <string>
#include <vector>

namespace Engine::Testing {

// Counts live copies; a coroutine that takes one by value keeps one alive in its frame.
struct Tracker {
  static inline int Alive = 0;
  Tracker() { ++Alive; }
  Tracker(const Tracker&) { ++Alive; }
  Tracker(Tracker&&) noexcept { ++Alive; }
  Tracker& operator=(const Tracker&) = default;
  ~Tracker() { --Alive; }
};

inline std::vector<std::string> g_events;

class TaskHost : public Component {
 public:
  int Passes = 0;
  bool LogUpdates = false;

  // The shape of a per-frame logic loop: one pass per frame, from the frame it starts in.
  FrameTask Loop(Tracker tracker) {
    (void)tracker;
    while (true) {
      ++Passes;
      g_events.push_back("pass");
      co_await Wait::NextFrame();
    }
  }

 protected:
  void OnUpdate() override {
    if (LogUpdates) g_events.push_back("update");
  }
  void OnLateUpdate() override {
    if (LogUpdates) g_events.push_back("late-update");
  }
};

class TaskTest : public RuntimeTest {
 protected:
  TaskTest() {
    g_events.clear();
    _framesBefore = TaskScheduler::LiveFrameCount();
    _trackersBefore = Tracker::Alive;
    _errorsBefore = TaskScheduler::TotalUnobservedErrorCount();
    object = &ActiveScene().CreateObject("Host");
    host = &object->AddComponent<TaskHost>();
  }
  void TearDown() override {
    const std::size_t errors = TaskScheduler::TotalUnobservedErrorCount() - _errorsBefore;
    RuntimeTest::TearDown();
    // Whatever a test left suspended is freed with the runtime, arguments included.
    EXPECT_EQ(TaskScheduler::LiveFrameCount(), _framesBefore) << "coroutine frames leaked";
    EXPECT_EQ(Tracker::Alive, _trackersBefore) << "coroutine arguments leaked";
    if (!_unobservedExpected) {
      EXPECT_EQ(errors, 0u) << "unobserved task errors";
    }
  }
  void ExpectUnobservedErrors() {
    ExpectErrors();
    _unobservedExpected = true;
  }
  [[nodiscard]] std::size_t LiveFrames() const { return TaskScheduler::LiveFrameCount() - _framesBefore; }
  [[nodiscard]] int LiveTrackers() const { return Tracker::Alive - _trackersBefore; }
  TaskScheduler& Scheduler() { return runtime->Service<TaskScheduler>(); }

  SceneObject* object = nullptr;
  TaskHost* host = nullptr;

 private:
  std::size_t _framesBefore = 0;
  int _trackersBefore = 0;
  std::size_t _errorsBefore = 0;
  bool _unobservedExpected = false;
};

}  // namespace Engine::Testing
