#pragma once
// Awaitable tasks: `Task<T>` is a lazy, move-only coroutine that produces a T. Nothing runs until
// it is awaited by another task (it then runs inside the awaiting task, and its value or exception
// comes out of the co_await) or started as a fire-and-forget root with Forget (its first pass runs
// inside the call; an exception that ends it is logged with its name; OperationCanceled ends it
// quietly). A Forget bound to an owner ends, without resuming, once the owner is destroyed.

#include "engine/core/Object.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/TaskPromise.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/Wait.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

template <class T = void>
class Task;
inline Task<void> WhenAll(std::vector<Task<void>> tasks);

template <class T>
class [[nodiscard]] Task : public Detail::TaskBase<T, Task<T>> {
  using Base = Detail::TaskBase<T, Task<T>>;

 public:
  using promise_type = typename Base::PromiseType;
  using Base::Base;

  // Starts the task as a root of the current runtime's scheduler; the result is discarded.
  TaskHandle Forget(std::string name = "task") && { return StartAsRoot(std::move(name), nullptr); }
  // As Forget, ending the task once `owner` is destroyed.
  TaskHandle Forget(const Object& owner, std::string name = "task") && { return StartAsRoot(std::move(name), &owner); }

  // Waits in scaled game time, throwing OperationCanceled when `token` is cancelled.
  [[nodiscard]] static auto Delay(double seconds, const CancellationToken& token = {}) {
    return Wait::Seconds(seconds, token);
  }
  // Waits in real time (going on at time scale 0).
  [[nodiscard]] static auto DelayReal(double seconds, const CancellationToken& token = {}) {
    return Wait::RealSeconds(seconds, token);
  }
  [[nodiscard]] static auto Yield(const CancellationToken& token = {}) { return Wait::NextFrame(token); }
  [[nodiscard]] static auto NextFrame(const CancellationToken& token = {}) { return Wait::NextFrame(token); }
  template <class F>
  [[nodiscard]] static auto WaitUntil(F&& condition, const CancellationToken& token = {}) {
    return Wait::Until(std::forward<F>(condition), token);
  }
  template <class F>
  [[nodiscard]] static auto WaitWhile(F&& condition, const CancellationToken& token = {}) {
    return Wait::While(std::forward<F>(condition), token);
  }

 private:
  friend Task<void> WhenAll(std::vector<Task<void>> tasks);

  TaskHandle StartAsRoot(std::string name, const Object* owner) {
    auto handle = this->Release();
    if (!handle) {
      Log::Error("Task.Forget: the task '{}' is empty (moved from or already started)", name);
      return {};
    }
    return TaskScheduler::Current().Start(handle, handle.promise(), std::move(name), nullptr, owner);
  }
  TaskHandle StartAsChild(const Detail::TaskRecord& parent) {
    auto handle = this->Release();
    if (!handle) return {};
    return parent.Scheduler->StartChild(handle, handle.promise(), parent);
  }
};

// Free-function spelling of task.Forget(name).
template <class T>
TaskHandle Forget(Task<T> task, std::string name = "task") {
  return std::move(task).Forget(std::move(name));
}
template <class T>
TaskHandle Forget(Task<T> task, const Object& owner, std::string name = "task") {
  return std::move(task).Forget(owner, std::move(name));
}

namespace Detail {

// Yields the record of the task that awaits it, without suspending.
struct CurrentRecordAwaiter {
  TaskRecord* Record = nullptr;
  bool await_ready() const noexcept { return false; }
  template <EnginePromise P>
  bool await_suspend(std::coroutine_handle<P> self) noexcept {
    Record = self.promise().Root;
    return false;
  }
  TaskRecord* await_resume() const noexcept { return Record; }
};

struct WhenAllState {
  std::size_t Remaining = 0;
  std::exception_ptr Error;
  std::vector<TaskHandle> Children;
};

inline Task<void> WhenAllChild(Task<void> task, std::shared_ptr<WhenAllState> state) {
  try {
    co_await std::move(task);
  } catch (...) {
    if (!state->Error) state->Error = std::current_exception();
  }
  --state->Remaining;
}

}  // namespace Detail

// Runs every task side by side (their first passes in order, inside the call) and completes in
// the task phase after the last of them has; rethrows the first exception among them. The tasks
// end with the awaiting task's host or owner, and are stopped when the awaiting task ends.
inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
  // Children that are still running when this task ends (stopped, or its host gone) go with it.
  struct StopChildren {
    std::shared_ptr<Detail::WhenAllState> State = std::make_shared<Detail::WhenAllState>();
    StopChildren() = default;
    StopChildren(const StopChildren&) = delete;
    StopChildren& operator=(const StopChildren&) = delete;
    ~StopChildren() {
      for (auto& child : State->Children) child.Stop();
    }
  };
  StopChildren children;
  std::shared_ptr<Detail::WhenAllState> state = children.State;
  Detail::TaskRecord* self = co_await Detail::CurrentRecordAwaiter{};
  state->Remaining = tasks.size();
  state->Children.reserve(tasks.size());
  for (auto& task : tasks) state->Children.push_back(Detail::WhenAllChild(std::move(task), state).StartAsChild(*self));
  auto allDone = [state] { return state->Remaining == 0; };  // named: see the g++ 12 note in Tasks.h
  co_await Wait::Until(allDone);
  if (state->Error) std::rethrow_exception(state->Error);
}

}  // namespace Engine
