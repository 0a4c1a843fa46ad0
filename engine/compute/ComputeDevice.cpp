#include "engine/compute/ComputeDevice.h"

#include "engine/core/Log.h"
#include "engine/core/Threads.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace Engine::Compute {
namespace {

// The device and worker whose share this thread is running, for reentrant calls.
struct RunningShare {
  const ComputeDevice* Device = nullptr;
  int Worker = 0;
};
thread_local RunningShare t_share;

// The share of a job the calling thread times before deciding on the workers.
constexpr int PROBE_PARTS = 64;

}  // namespace

ComputeDevice::ComputeDevice(Runtime& runtime) : _runtime(runtime) {
  _pollHandler = _runtime.AddPhaseHandler(
      FramePhase::Input, [this] { Poll(); }, -1000);
  // The workers start with the first job worth sharing: a run that never has one (a screenshot
  // of its first frame, most tests) never makes them.
  _threadCount = DefaultThreadCount();
}

ComputeDevice::~ComputeDevice() {
  _runtime.RemovePhaseHandler(_pollHandler);
  StopWorkers();
  {
    std::lock_guard lock(_copyMutex);
    _stopCopier = true;
  }
  _copyWake.notify_all();
  if (_copier.joinable()) _copier.join();
}

ComputeDevice* ComputeDevice::ForCurrentRuntime() {
  return Runtime::HasCurrent() ? &Runtime::Current().Service<ComputeDevice>() : nullptr;
}

int ComputeDevice::DefaultThreadCount() {
  if (!BUILD_HAS_THREADS) return 1;
  unsigned hardware = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(hardware, 1u, 8u));
}

void ComputeDevice::SetThreadCount(int count) {
  if (count < 1 || count > MAX_THREADS) {
    Log::Error("ComputeDevice::SetThreadCount: {} outside [1, {}]", count, MAX_THREADS);
    return;
  }
  if (!BUILD_HAS_THREADS) count = 1;
  if (count == _threadCount) return;
  StopWorkers();
  _threadCount = count;
}

void ComputeDevice::StartWorkers(int count) {
  _stopWorkers = false;
  // A new worker must not take the last finished job for a new one.
  std::uint64_t serial = _jobSerial;
  for (int i = 0; i < count; ++i) _workers.emplace_back([this, i, serial] { WorkerLoop(i + 1, serial); });
}

void ComputeDevice::StopWorkers() {
  {
    std::lock_guard lock(_jobMutex);
    _stopWorkers = true;
  }
  _jobWake.notify_all();
  for (auto& t : _workers) t.join();
  _workers.clear();
}

void ComputeDevice::WorkerLoop(int worker, std::uint64_t seen) {
  for (;;) {
    {
      std::unique_lock lock(_jobMutex);
      _jobWake.wait(lock, [&] { return _stopWorkers || _jobSerial != seen; });
      if (_stopWorkers) return;
      seen = _jobSerial;
    }
    // A worker that wakes after the job's chunks are all taken stays out of it, so the caller
    // never waits for a worker the scheduler has not run yet (a loaded machine may take a
    // while to). Both sides use sequentially consistent order: either this worker sees the
    // job closed, or the caller sees it active and waits for it.
    _job.Active.fetch_add(1);
    if (_job.Open.load()) RunShare(worker);
    if (_job.Active.fetch_sub(1) == 1) {
      // The last one out wakes a caller that gave up spinning.
      std::lock_guard lock(_doneMutex);
      _doneWake.notify_all();
    }
  }
}

void ComputeDevice::RunShare(int worker) {
  const RunningShare outer = t_share;
  t_share = {this, worker};
  try {
    for (;;) {
      int start = _job.Next.fetch_add(_job.Chunk, std::memory_order_relaxed);
      if (start >= _job.Count) break;
      int end = std::min(start + _job.Chunk, _job.Count);
      _job.Fn(_job.Context, worker, start, end);
    }
  } catch (const std::exception& e) {
    std::lock_guard lock(_errorMutex);
    if (_jobError.empty()) _jobError = e.what();
  } catch (...) {
    std::lock_guard lock(_errorMutex);
    if (_jobError.empty()) _jobError = "unknown exception";
  }
  t_share = outer;
}

void ComputeDevice::RunJob(int count, JobFunction fn, void* context) {
  if (count <= 0) return;
  if (t_share.Device == this) {
    // Called from inside a job of this device: the workers are busy with the outer job, so the
    // inner one runs here, whole, as the worker this thread already is (an exception reaches the
    // outer share, which logs it).
    fn(context, t_share.Worker, 0, count);
    return;
  }
  std::lock_guard run(_runMutex);
  _job.Fn = fn;
  _job.Context = context;
  _jobError.clear();
  _lastJobShared = false;
  int start = 0;
  if (_threadCount > 1 && count > 1 && _inlineBelowSeconds > 0) {
    // A first slice here, timed: it says whether the rest is worth the workers.
    const int probe = std::max(1, count / PROBE_PARTS);
    _job.Count = probe;
    _job.Chunk = probe;
    _job.Next.store(0, std::memory_order_relaxed);
    const auto began = std::chrono::steady_clock::now();
    RunShare(0);
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const double rest = spent * static_cast<double>(count - probe) / probe;
    if (!_jobError.empty() || rest < _inlineBelowSeconds) {
      _job.Count = count;
      _job.Chunk = count;
      _job.Next.store(probe, std::memory_order_relaxed);
      if (_jobError.empty()) RunShare(0);
      if (!_jobError.empty()) Log::Error("ComputeDevice: a kernel failed: {}", _jobError);
      return;
    }
    start = probe;
  }
  _job.Count = count;
  // Several chunks per thread even out groups of uneven cost; chunks keep the counter cheap.
  _job.Chunk = std::max(1, (count - start) / (_threadCount * 8));
  _job.Next.store(start, std::memory_order_relaxed);
  const bool parallel = _threadCount > 1 && count - start > 1;
  if (parallel) {
    if (_workers.empty()) StartWorkers(_threadCount - 1);
    _lastJobShared = true;
    _job.Open.store(true);
    {
      std::lock_guard lock(_jobMutex);
      ++_jobSerial;
    }
    _jobWake.notify_all();
  }
  RunShare(0);
  if (parallel) {
    // Every chunk is taken; wait only for the workers still running one: a few turns of the
    // scheduler (chunks are short), then asleep, so a long chunk costs the caller no CPU.
    _job.Open.store(false);
    for (int turn = 0; turn < 64 && _job.Active.load() != 0; ++turn) std::this_thread::yield();
    if (_job.Active.load() != 0) {
      std::unique_lock lock(_doneMutex);
      _doneWake.wait(lock, [this] { return _job.Active.load() == 0; });
    }
  }
  if (!_jobError.empty()) Log::Error("ComputeDevice: a kernel failed: {}", _jobError);
}

std::shared_ptr<ReadbackRequest> ComputeDevice::RequestReadback(const ComputeBuffer& buffer) {
  auto request = std::make_shared<ReadbackRequest>();
  // Done no earlier than the next frame, also when requested between frames.
  const Clock& clock = _runtime.GetClock();
  request->_readyFrame = clock.FrameCount + (_runtime.InFrame() ? 1 : 0);
  _pending.push_back(request);

  if (!_injectedErrors.empty()) {
    request->_error = std::move(_injectedErrors.front());
    _injectedErrors.pop_front();
    return request;
  }
  if (!buffer.IsValid()) {
    request->_error = "the buffer is released or invalid";
    return request;
  }
  auto read = std::make_shared<PendingRead>();
  request->_read = read;
  const std::shared_ptr<BufferStorage>& storage = buffer.Storage();
  if (_threadCount <= 1) {
    storage->CopyInto(*read);
    return request;
  }
  storage->AddRead(read);
  request->_storage = storage;
  {
    std::lock_guard lock(_copyMutex);
    _copies.push_back({storage, std::move(read)});
  }
  if (!_copier.joinable()) _copier = std::thread([this] { CopierLoop(); });
  _copyWake.notify_one();
  return request;
}

void ComputeDevice::InjectReadbackError(std::string message) {
  if (message.empty()) message = "injected read-back error";
  _injectedErrors.push_back(std::move(message));
}

void ComputeDevice::CopierLoop() {
  for (;;) {
    Copy copy;
    {
      std::unique_lock lock(_copyMutex);
      _copyWake.wait(lock, [this] { return _stopCopier || (!_copiesHeld && !_copies.empty()); });
      if (_copies.empty()) return;  // stopping, nothing left to copy
      copy = std::move(_copies.front());
      _copies.pop_front();
      _copying = true;
    }
    copy.Storage->CopyInto(*copy.Read);
    {
      std::lock_guard lock(_copyMutex);
      _copying = false;
    }
    _copyIdle.notify_all();
  }
}

void ComputeDevice::HoldCopies(bool held) {
  {
    std::lock_guard lock(_copyMutex);
    _copiesHeld = held;
  }
  _copyWake.notify_all();
}

void ComputeDevice::FinishCopies() {
  std::deque<Copy> queued;
  {
    std::lock_guard lock(_copyMutex);
    queued.swap(_copies);
  }
  for (Copy& copy : queued) copy.Storage->CopyInto(*copy.Read);
  std::unique_lock lock(_copyMutex);
  _copyIdle.wait(lock, [this] { return !_copying; });
}

void ComputeDevice::Poll() {
  std::uint64_t frame = _runtime.GetClock().FrameCount;
  std::erase_if(_pending, [this, frame](const std::shared_ptr<ReadbackRequest>& r) {
    if (frame < r->_readyFrame) return false;
    if (r->_read && !r->_read->Ready.load(std::memory_order_acquire)) {
      if (_copiesHeld) return false;  // the test latch: a copy that is late
      // Not copied yet: copied here, so the request is done in this frame whatever the copying
      // thread's timing. The buffer has not been written since the request (a write makes the
      // copy first), so this copy is the request's. When the copying thread is making it right
      // now, the first to finish publishes it; the other waits the moment until it is.
      r->_storage->CopyInto(*r->_read);
      while (!r->_read->Ready.load(std::memory_order_acquire)) std::this_thread::yield();
    }
    r->_storage.reset();
    r->_done = true;
    return true;
  });
}

}  // namespace Engine::Compute
