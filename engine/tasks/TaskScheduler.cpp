/*
 * Keeps one record per started coroutine chain and resumes the chains from two frame-phase
 * handlers. Both ways of starting fill a record and hand it to StartRecord, which runs the first
 * pass inside the call. During a pass a wait calls Park to store what must happen before the next
 * one; the phase walks test that and go through Resume. AfterPass then leaves the record parked or
 * sends it to Finish, which destroys the frames and reports an error. Finished records stay listed
 * until Compact runs after a walk, so indices hold meanwhile.
 */
#include "engine/tasks/TaskScheduler.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/TaskPromise.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

namespace Engine {

namespace {
std::size_t g_liveFrames = 0;
std::size_t g_totalUnobservedErrors = 0;
// Clock sums of many frame times land a hair below the exact deadline.
constexpr double TIME_SLACK = 1e-9;
}  // namespace

void* Detail::PromiseBase::operator new(std::size_t size) {
  void* frame = ::operator new(size);
  ++g_liveFrames;
  return frame;
}

void Detail::PromiseBase::operator delete(void* frame, std::size_t /*size*/) noexcept {
  --g_liveFrames;
  ::operator delete(frame);
}

// --- TaskHandle ----------------------------------------------------------------------------------

void TaskHandle::Stop() {
  if (_record && _record->Scheduler != nullptr) _record->Scheduler->Stop(*_record);
}

bool TaskHandle::IsRunning() const {
  return _record && !_record->Finished;
}

// --- TaskScheduler -------------------------------------------------------------------------------

TaskScheduler::TaskScheduler(Runtime& runtime) : _runtime(runtime) {
  _records.reserve(64);
  _tasksHandler = _runtime.AddPhaseHandler(FramePhase::Tasks, [this] { RunTasksPhase(); });
  // After every other Late handler: "end of frame" means the frame's work is done.
  _lateHandler = _runtime.AddPhaseHandler(
      FramePhase::Late, [this] { RunEndOfFrame(); }, INT_MAX);
}

TaskScheduler::~TaskScheduler() {
  // Set before the loop, so StartRecord refuses a task that a frame's destructor tries to start.
  _shuttingDown = true;
  // Index loop: destroying a frame may stop other tasks.
  for (std::size_t i = 0; i < _records.size(); ++i) {
    Detail::TaskRecord& record = *_records[i];
    if (!record.Finished) {
      record.Finished = true;
      if (record.Root) std::exchange(record.Root, {}).destroy();
    }
  }
  // Handles share ownership of the records and may outlive the scheduler; the null pointer turns a
  // later Stop into a no-op.
  for (auto& record : _records) record->Scheduler = nullptr;
  _runtime.RemovePhaseHandler(_tasksHandler);
  _runtime.RemovePhaseHandler(_lateHandler);
}

TaskScheduler& TaskScheduler::Current() {
  return Runtime::Current().Service<TaskScheduler>();
}

std::size_t TaskScheduler::RunningCount() const {
  return static_cast<std::size_t>(
      std::count_if(_records.begin(), _records.end(), [](const auto& r) { return !r->Finished; }));
}

std::size_t TaskScheduler::TotalUnobservedErrorCount() {
  return g_totalUnobservedErrors;
}
std::size_t TaskScheduler::LiveFrameCount() {
  return g_liveFrames;
}

TaskHandle TaskScheduler::Start(std::coroutine_handle<> root, Detail::PromiseBase& promise, std::string name,
                                Component* host, const Object* owner) {
  auto record = std::make_shared<Detail::TaskRecord>();
  record->Root = root;
  record->RootPromise = &promise;
  record->Name = std::move(name);
  if (host != nullptr) {
    // An empty Ref alone could not tell a destroyed host from a task that never had one.
    record->HasHost = true;
    record->Host = Ref<Component>(host);
    record->HostSerial = host->ActivationSerial();
  }
  if (owner != nullptr) {
    record->HasOwner = true;
    record->Owner = Ref<Object>(const_cast<Object*>(owner));
  }
  return StartRecord(std::move(record));
}

TaskHandle TaskScheduler::StartChild(std::coroutine_handle<> root, Detail::PromiseBase& promise,
                                     const Detail::TaskRecord& parent) {
  auto record = std::make_shared<Detail::TaskRecord>();
  record->Root = root;
  record->RootPromise = &promise;
  record->Name = parent.Name;
  record->HasHost = parent.HasHost;
  record->Host = parent.Host;
  // Copied rather than read from the host again, so the child is tied to the same activation as
  // its parent.
  record->HostSerial = parent.HostSerial;
  record->HasOwner = parent.HasOwner;
  record->Owner = parent.Owner;
  return StartRecord(std::move(record));
}

TaskHandle TaskScheduler::StartRecord(std::shared_ptr<Detail::TaskRecord> record) {
  if (_shuttingDown) {
    Log::Error("TaskScheduler.Start: '{}' started while the runtime shuts down; dropped", record->Name);
    record->Finished = true;
    std::exchange(record->Root, {}).destroy();
    return {};
  }
  record->Scheduler = this;
  // Waits find their record through this pointer, so it has to be set before the first resume.
  record->RootPromise->Root = record.get();
  _records.push_back(record);
  if (HostGone(*record)) {
    Finish(*record);
  } else {
    record->Running = true;
    record->Root.resume();
    record->Running = false;
    AfterPass(*record);
  }
  return TaskHandle(std::move(record));
}

std::int64_t TaskScheduler::FrameIndex() const {
  // Outside a frame the next frame counts as "later" already.
  const auto frames = static_cast<std::int64_t>(_runtime.GetClock().FrameCount);
  // With FrameCount 7 between frames, a task parked there stores 6, so a frame running with count
  // 7 is already later; parked inside that frame it stores 7 and has to wait for 8.
  return _runtime.InFrame() ? frames : frames - 1;
}

void TaskScheduler::Park(Detail::TaskRecord& record, std::coroutine_handle<> leaf, Detail::WaitKind kind,
                         double seconds, bool (*check)(void*), void* context, const CancellationToken* token) {
  if (kind == Detail::WaitKind::GameTime || kind == Detail::WaitKind::RealTime) {
    // The finite test is needed for NaN, which is not below 0, and for infinity, whose deadline
    // would never come.
    if (!std::isfinite(seconds) || seconds < 0) {
      Log::Error("Task '{}': a wait of {} seconds; waiting 0 instead", record.Name, seconds);
      seconds = 0;
    }
  }
  const Clock& clock = _runtime.GetClock();
  record.Leaf = leaf;
  record.Wait = kind;
  record.WaitFrame = FrameIndex();
  record.WaitLate = _latePasses;
  record.Deadline = kind == Detail::WaitKind::RealTime ? clock.UnscaledTime + seconds : clock.Time + seconds;
  record.Check = check;
  record.CheckContext = context;
  record.Token = token;
}

void TaskScheduler::Stop(Detail::TaskRecord& record) {
  if (record.Finished) return;
  if (record.Running) {
    record.StopRequested = true;  // destroyed when the current pass suspends
    return;
  }
  Finish(record);
}

bool TaskScheduler::HostGone(const Detail::TaskRecord& record) const {
  if (record.HasHost) {
    const Component* host = record.Host.Get();
    // An active host whose serial differs from the one stored at the start counts as gone too,
    // which binds the task to a single activation.
    if (host == nullptr || !host->IsActiveAndEnabled() || host->ActivationSerial() != record.HostSerial) return true;
  }
  return record.HasOwner && !record.Owner;
}

bool TaskScheduler::WaitOver(Detail::TaskRecord& record) const {
  // Comes before every kind of wait, so a wait of 0 seconds still takes a frame and a condition is
  // not evaluated in the frame that parked it.
  if (FrameIndex() <= record.WaitFrame) return false;
  const Clock& clock = _runtime.GetClock();
  switch (record.Wait) {
    case Detail::WaitKind::NextFrame:
      return true;
    case Detail::WaitKind::GameTime:
      return clock.Time + TIME_SLACK >= record.Deadline;
    case Detail::WaitKind::RealTime:
      return clock.UnscaledTime + TIME_SLACK >= record.Deadline;
    case Detail::WaitKind::Condition:
      // A condition that throws also reads as over: WaitAwaiter::Check keeps the exception and
      // returns true, and the resumed wait rethrows it inside the task.
      return record.Check == nullptr || record.Check(record.CheckContext);
    default:
      return false;
  }
}

void TaskScheduler::Resume(Detail::TaskRecord& record) {
  std::coroutine_handle<> leaf = std::exchange(record.Leaf, {});
  // The wait is cleared before resuming because the pass may call Park again on this record;
  // clearing afterwards would wipe the new wait. A kind still None after the pass tells AfterPass
  // that no engine wait was reached.
  record.Wait = Detail::WaitKind::None;
  record.Check = nullptr;
  record.CheckContext = nullptr;
  record.Token = nullptr;
  record.Running = true;
  leaf.resume();
  record.Running = false;
  AfterPass(record);
}

void TaskScheduler::AfterPass(Detail::TaskRecord& record) {
  if (record.Finished) return;
  // The root is done only when the whole chain is, since a finished child transfers to its parent.
  // Testing the host here ends a task whose own pass removed it, without waiting for the next
  // walk.
  if (record.Root.done() || record.StopRequested || HostGone(record)) {
    Finish(record);
  } else if (record.Wait == Detail::WaitKind::None) {
    // Only the engine's waits can resume a task; anything else would leave it hanging forever.
    Log::Error("Task '{}' suspended on something that is not an engine wait; ended", record.Name);
    Finish(record);
  }
}

void TaskScheduler::Finish(Detail::TaskRecord& record) {
  if (record.Finished) return;
  // Set before the frames go, so a destructor in them that stops this same task returns early.
  record.Finished = true;
  _hasFinished = true;
  std::exception_ptr error;
  if (record.Root) {
    // The promise lives in the frame, so the error is copied out before destroy. A task stopped
    // midway is not done and reports nothing.
    if (record.Root.done() && record.RootPromise != nullptr) error = record.RootPromise->Error;
    std::coroutine_handle<> root = std::exchange(record.Root, {});
    record.RootPromise = nullptr;
    record.Leaf = {};
    record.Wait = Detail::WaitKind::None;
    record.Token = nullptr;
    // Destroying the root frame also runs the destructors of the task objects it holds, which free
    // the frames of awaited children.
    root.destroy();
  }
  if (error) Report(record.Name, error);
}

void TaskScheduler::Report(const std::string& name, const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const OperationCanceled&) {
    return;  // cancellation is how tasks are meant to end early
  } catch (const std::exception& e) {
    Log::Error("Task '{}' failed: {}", name, e.what());
  } catch (...) {
    Log::Error("Task '{}' failed: an exception that is not a std::exception", name);
  }
  ++_unobservedErrors;
  ++g_totalUnobservedErrors;
}

void TaskScheduler::RunTasksPhase() {
  // Tasks started during this pass ran their first pass already and wait for a later frame.
  const std::size_t count = _records.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The reference survives a growing list, because the list holds pointers and the record itself
    // does not move.
    Detail::TaskRecord& record = *_records[i];
    if (record.Finished || record.Running) continue;
    if (HostGone(record)) {
      Finish(record);
      continue;
    }
    if (record.Wait == Detail::WaitKind::None || record.Wait == Detail::WaitKind::EndOfFrame) continue;
    // Tested ahead of WaitOver, so a cancelled wait wakes without reaching its deadline and its
    // condition is not called again.
    if (record.Token != nullptr && record.Token->IsCancellationRequested()) {
      record.WokenByCancel = true;
      Resume(record);
    } else if (WaitOver(record)) {
      Resume(record);
    }
  }
  Compact();
}

void TaskScheduler::RunEndOfFrame() {
  ++_latePasses;
  const std::size_t count = _records.size();
  for (std::size_t i = 0; i < count; ++i) {
    Detail::TaskRecord& record = *_records[i];
    if (record.Finished || record.Running || record.Wait != Detail::WaitKind::EndOfFrame) continue;
    if (HostGone(record)) {
      Finish(record);
      continue;
    }
    // A wait parked before this pass holds a smaller count. After 4 passes a task parked in the
    // update stores 4, this pass raises the count to 5 and the task resumes; one parked during
    // this pass stores 5 and is left for the next.
    if (record.WaitLate >= _latePasses) continue;
    if (record.Token != nullptr && record.Token->IsCancellationRequested()) record.WokenByCancel = true;
    Resume(record);
  }
  Compact();
}

void TaskScheduler::Compact() {
  if (!_hasFinished) return;
  _hasFinished = false;
  std::erase_if(_records, [](const auto& record) { return record->Finished; });
}

}  // namespace Engine
