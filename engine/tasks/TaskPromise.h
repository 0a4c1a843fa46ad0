#pragma once
// The coroutine machinery shared by FrameTask and Task<T>: the promise, the owning base of the task
// objects and the awaiter that runs a child task inside its parent's record.

#include "engine/core/Log.h"
#include "engine/tasks/Coroutine.h"
#include "engine/tasks/TaskScheduler.h"

#include <cstddef>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Engine::Detail {

struct PromiseBase {
  TaskRecord* Root = nullptr;            // the record whose chain this coroutine runs in
  std::coroutine_handle<> Continuation;  // the awaiting parent; empty for a root
  std::exception_ptr Error;

  // Frames are counted so tests can prove that every frame is freed.
  static void* operator new(std::size_t size);
  static void operator delete(void* frame, std::size_t size) noexcept;

  // Lazy: nothing runs until the task is started or awaited.
  std::suspend_always initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
      // Symmetric transfer to the parent keeps long chains of finished children off the stack.
      std::coroutine_handle<> next = self.promise().Continuation;
      return next ? next : std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { Error = std::current_exception(); }
};

template <class T>
struct ValuePromise : PromiseBase {
  std::optional<T> Value;
  template <class U = T>
  void return_value(U&& value) {
    Value.emplace(std::forward<U>(value));
  }
  T TakeResult() {
    if (Error) std::rethrow_exception(Error);
    if (!Value) throw std::logic_error("the task's result was already taken");
    T result = std::move(*Value);
    Value.reset();
    return result;
  }
};

template <>
struct ValuePromise<void> : PromiseBase {
  void return_void() noexcept {}
  void TakeResult() {
    if (Error) std::rethrow_exception(Error);
  }
};

template <class T, class TaskType>
struct Promise : ValuePromise<T> {
  TaskType get_return_object() noexcept { return TaskType(std::coroutine_handle<Promise>::from_promise(*this)); }
};

template <class P>
concept EnginePromise = std::is_base_of_v<PromiseBase, P>;

// co_await child: the child joins the parent's record and runs at once; the parent resumes when
// the child returns (its value) or throws (the exception, rethrown in the parent).
template <class T, class ChildPromise>
class ChildAwaiter {
 public:
  explicit ChildAwaiter(std::coroutine_handle<ChildPromise> child) : _child(child) {}
  bool await_ready() const noexcept { return !_child || _child.done(); }
  template <EnginePromise P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    ChildPromise& promise = _child.promise();
    promise.Root = parent.promise().Root;
    promise.Continuation = parent;
    return _child;
  }
  T await_resume() {
    if (!_child) throw std::logic_error("awaited an empty task (moved from or already started)");
    return _child.promise().TakeResult();
  }

 private:
  std::coroutine_handle<ChildPromise> _child;
};

// Owns the coroutine frame until it is started as a root (the scheduler takes it) or destroyed.
template <class T, class Self>
class TaskBase {
 public:
  using PromiseType = Promise<T, Self>;
  using Handle = std::coroutine_handle<PromiseType>;

  explicit TaskBase(Handle handle) noexcept : _handle(handle) {}
  TaskBase(TaskBase&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  TaskBase& operator=(TaskBase&& other) noexcept {
    if (this != &other) {
      Destroy();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  TaskBase(const TaskBase&) = delete;
  TaskBase& operator=(const TaskBase&) = delete;
  ~TaskBase() { Destroy(); }

  // False after a move or a start.
  [[nodiscard]] bool IsValid() const noexcept { return static_cast<bool>(_handle); }

  auto operator co_await() & noexcept { return ChildAwaiter<T, PromiseType>(_handle); }
  auto operator co_await() && noexcept { return ChildAwaiter<T, PromiseType>(_handle); }

 protected:
  // Gives the frame away (to the scheduler).
  Handle Release() noexcept { return std::exchange(_handle, {}); }

 private:
  void Destroy() noexcept {
    if (_handle) std::exchange(_handle, {}).destroy();
  }
  Handle _handle;
};

}  // namespace Engine::Detail
