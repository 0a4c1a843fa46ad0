#pragma once
// What a frame task or an awaitable task can wait for: `co_await Wait::Seconds(0.5)`.
//
// Every wait suspends at least until the task phase of the next frame (so a loop around any of
// them yields once per frame); only EndOfFrame resumes in the current frame, after its Late
// handlers. Seconds count scaled game time and stand still at time scale 0; RealSeconds count
// real time and go on at time scale 0. Conditions are evaluated once per frame in the task
// phase. A wait given a token throws OperationCanceled as soon as the token reads cancelled (at
// once when it already does), which ends the task quietly unless it catches it.

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/TaskPromise.h"
#include "engine/tasks/TaskScheduler.h"

#include <exception>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Engine {

namespace Detail {

struct NoCondition {
  bool operator()() const noexcept { return true; }
};

template <class F>
class WaitAwaiter {
 public:
  // Arguments by reference: a by-value argument inside a co_await expression is destroyed twice
  // by g++ 12, so nothing of the caller's is copied before the awaiter owns it.
  template <class G>
  WaitAwaiter(WaitKind kind, double seconds, G&& condition, bool wantTrue, const CancellationToken& token)
      : _kind(kind), _seconds(seconds), _condition(std::forward<G>(condition)), _wantTrue(wantTrue), _token(token) {}

  bool await_ready() noexcept {
    _canceled = _token.IsCancellationRequested();
    return _canceled;
  }
  template <EnginePromise P>
  bool await_suspend(std::coroutine_handle<P> self) {
    TaskRecord* record = self.promise().Root;
    if (record == nullptr || record->Scheduler == nullptr) {
      _error = std::make_exception_ptr(std::logic_error("a wait outside a running task"));
      return false;
    }
    _record = record;
    constexpr bool HAS_CONDITION = !std::is_same_v<F, NoCondition>;
    record->Scheduler->Park(*record, self, _kind, _seconds, HAS_CONDITION ? &Check : nullptr, this,
                            _token.CanBeCanceled() ? &_token : nullptr);
    return true;
  }
  void await_resume() {
    if (_record != nullptr && std::exchange(_record->WokenByCancel, false)) _canceled = true;
    if (_canceled) throw OperationCanceled();
    if (_error) std::rethrow_exception(_error);
  }

 private:
  static bool Check(void* context) {
    auto* self = static_cast<WaitAwaiter*>(context);
    try {
      return static_cast<bool>(self->_condition()) == self->_wantTrue;
    } catch (...) {
      // The condition's exception surfaces in the task, at the wait that asked.
      self->_error = std::current_exception();
      return true;
    }
  }

  WaitKind _kind;
  double _seconds;
  F _condition;
  bool _wantTrue;
  CancellationToken _token;
  TaskRecord* _record = nullptr;
  bool _canceled = false;
  std::exception_ptr _error;
};

}  // namespace Detail

namespace Wait {

// Resumes in the next frame's task phase.
[[nodiscard]] inline auto NextFrame(const CancellationToken& token = {}) {
  return Detail::WaitAwaiter<Detail::NoCondition>(Detail::WaitKind::NextFrame, 0, Detail::NoCondition{}, true, token);
}
// Resumes in the first task phase at which `seconds` of scaled game time have passed (at least
// one frame later). Negative or non-finite seconds are rejected (logged) and count as 0.
[[nodiscard]] inline auto Seconds(double seconds, const CancellationToken& token = {}) {
  return Detail::WaitAwaiter<Detail::NoCondition>(Detail::WaitKind::GameTime, seconds, Detail::NoCondition{}, true,
                                                  token);
}
// As Seconds, in real time (unaffected by the time scale).
[[nodiscard]] inline auto RealSeconds(double seconds, const CancellationToken& token = {}) {
  return Detail::WaitAwaiter<Detail::NoCondition>(Detail::WaitKind::RealTime, seconds, Detail::NoCondition{}, true,
                                                  token);
}
// Resumes at the first task phase, from the next frame on, at which `condition()` is true.
template <class F>
[[nodiscard]] auto Until(F&& condition, const CancellationToken& token = {}) {
  return Detail::WaitAwaiter<std::decay_t<F>>(Detail::WaitKind::Condition, 0, std::forward<F>(condition), true, token);
}
// Resumes at the first task phase, from the next frame on, at which `condition()` is false.
template <class F>
[[nodiscard]] auto While(F&& condition, const CancellationToken& token = {}) {
  return Detail::WaitAwaiter<std::decay_t<F>>(Detail::WaitKind::Condition, 0, std::forward<F>(condition), false, token);
}
// Resumes after the Late handlers of this frame (of the next one when awaited after them or
// outside a frame).
[[nodiscard]] inline auto EndOfFrame(const CancellationToken& token = {}) {
  return Detail::WaitAwaiter<Detail::NoCondition>(Detail::WaitKind::EndOfFrame, 0, Detail::NoCondition{}, true, token);
}

}  // namespace Wait
}  // namespace Engine
