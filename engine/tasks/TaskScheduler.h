#pragma once
// The task scheduler: the runtime service that resumes suspended frame tasks and awaitable tasks.
// Get it with `runtime.Service<TaskScheduler>()` (StartTask and Forget do that for you).
//
// Every started task is a root record in start order; a task that awaits another task runs that
// one inside its own record, so one record describes what the whole chain is waiting for. Once per
// frame, in FramePhase::Tasks (after OnUpdate), the scheduler walks the records in start order and
// resumes those whose wait is over; end-of-frame waits resume in FramePhase::Late after the other
// Late handlers. A record whose host or owner is gone is ended without being resumed, and its
// coroutine frames are destroyed. A task being stopped while it runs finishes its current pass and
// is destroyed at its next suspension, never in the middle of running.
//
// Nothing is allocated per frame: records and frames are allocated when a task starts.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Coroutine.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class TaskScheduler;

namespace Detail {

struct PromiseBase;

enum class WaitKind : std::uint8_t { None, NextFrame, GameTime, RealTime, Condition, EndOfFrame };

// What one root task is waiting for. Owned by the scheduler and by the task's handles.
struct TaskRecord {
  TaskScheduler* Scheduler = nullptr;
  std::coroutine_handle<> Root;
  PromiseBase* RootPromise = nullptr;
  std::coroutine_handle<> Leaf;  // the innermost suspended coroutine of the chain
  WaitKind Wait = WaitKind::None;
  std::int64_t WaitFrame = 0;  // frame of suspension; every wait but end-of-frame needs a later one
  std::uint64_t WaitLate = 0;  // end-of-frame pass count at suspension
  double Deadline = 0;
  bool (*Check)(void* context) = nullptr;  // condition waits; may be null
  void* CheckContext = nullptr;
  const CancellationToken* Token = nullptr;  // lives in the suspended awaiter
  bool WokenByCancel = false;
  bool HasHost = false;
  Ref<Component> Host;
  std::uint32_t HostSerial = 0;
  bool HasOwner = false;
  Ref<Object> Owner;
  bool Running = false;
  bool StopRequested = false;
  bool Finished = false;
  std::string Name;
};

}  // namespace Detail

// Handle of a started task. Copies refer to the same task; an empty handle refers to none.
// Handles may outlive the task, its host and the scheduler.
class TaskHandle {
 public:
  TaskHandle() = default;

  // Ends the task; no-op when it already ended or the handle is empty. From inside the task
  // itself the current pass runs on to the next wait, and the task ends there.
  void Stop();
  [[nodiscard]] bool IsRunning() const;
  [[nodiscard]] bool IsEmpty() const { return _record == nullptr; }
  void Reset() { _record.reset(); }

 private:
  friend class TaskScheduler;
  explicit TaskHandle(std::shared_ptr<Detail::TaskRecord> record) : _record(std::move(record)) {}
  std::shared_ptr<Detail::TaskRecord> _record;
};

class TaskScheduler {
 public:
  explicit TaskScheduler(Runtime& runtime);
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  // The scheduler of the current runtime.
  [[nodiscard]] static TaskScheduler& Current();

  // Tasks started and not yet ended.
  [[nodiscard]] std::size_t RunningCount() const;
  // Errors (anything but OperationCanceled) that ended a root task of this scheduler.
  [[nodiscard]] std::size_t UnobservedErrorCount() const { return _unobservedErrors; }
  // The same, over every scheduler of the process: tests check it to fail on unobserved errors.
  [[nodiscard]] static std::size_t TotalUnobservedErrorCount();
  // Coroutine frames of tasks alive in the process (started or not).
  [[nodiscard]] static std::size_t LiveFrameCount();

  // --- used by the task types; game code calls StartTask / Forget -----------------------------
  // Makes `root` a root task and runs its first pass now. `host` (ends the task when it stops
  // being active and enabled) and `owner` (ends it when destroyed) may be null.
  TaskHandle Start(std::coroutine_handle<> root, Detail::PromiseBase& promise, std::string name, Component* host,
                   const Object* owner);
  // Starts `root` bound to the same host and owner as `parent`.
  TaskHandle StartChild(std::coroutine_handle<> root, Detail::PromiseBase& promise, const Detail::TaskRecord& parent);
  // Suspends the chain of `record` at `leaf` until the wait is over.
  void Park(Detail::TaskRecord& record, std::coroutine_handle<> leaf, Detail::WaitKind kind, double seconds,
            bool (*check)(void*), void* context, const CancellationToken* token);
  void Stop(Detail::TaskRecord& record);

 private:
  TaskHandle StartRecord(std::shared_ptr<Detail::TaskRecord> record);
  void RunTasksPhase();
  void RunEndOfFrame();
  [[nodiscard]] bool HostGone(const Detail::TaskRecord& record) const;
  [[nodiscard]] bool WaitOver(Detail::TaskRecord& record) const;
  [[nodiscard]] std::int64_t FrameIndex() const;
  void Resume(Detail::TaskRecord& record);
  void AfterPass(Detail::TaskRecord& record);
  void Finish(Detail::TaskRecord& record);
  void Report(const std::string& name, const std::exception_ptr& error);
  void Compact();

  Runtime& _runtime;
  PhaseHandlerId _tasksHandler;
  PhaseHandlerId _lateHandler;
  std::vector<std::shared_ptr<Detail::TaskRecord>> _records;  // start order
  bool _hasFinished = false;
  bool _shuttingDown = false;
  std::uint64_t _latePasses = 0;
  std::size_t _unobservedErrors = 0;
};

}  // namespace Engine
