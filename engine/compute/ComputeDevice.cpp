#include "engine/compute/ComputeDevice.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <exception>

namespace Engine::Compute {
namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool HAS_THREADS = false;
#else
constexpr bool HAS_THREADS = true;
#endif

}  // namespace

ComputeDevice::ComputeDevice(Runtime& runtime) : _runtime(runtime) {
  _pollHandler = _runtime.AddPhaseHandler(FramePhase::Input, [this] { Poll(); }, -1000);
  _threadCount = DefaultThreadCount();
  StartWorkers(_threadCount - 1);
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
  if (!HAS_THREADS) return 1;
  unsigned hardware = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(hardware, 1u, 8u));
}

void ComputeDevice::SetThreadCount(int count) {
  if (count < 1 || count > MAX_THREADS) {
    Log::Error("ComputeDevice::SetThreadCount: {} outside [1, {}]", count, MAX_THREADS);
    return;
  }
  if (!HAS_THREADS) count = 1;
  if (count == _threadCount) return;
  StopWorkers();
  _threadCount = count;
  StartWorkers(count - 1);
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
    RunShare(worker);
    {
      std::lock_guard lock(_jobMutex);
      --_busyWorkers;
    }
    _jobDone.notify_all();
  }
}

void ComputeDevice::RunShare(int worker) {
  try {
    for (;;) {
      int start = _job.Next.fetch_add(_job.Chunk, std::memory_order_relaxed);
      if (start >= _job.Count) return;
      int end = std::min(start + _job.Chunk, _job.Count);
      for (int i = start; i < end; ++i) _job.Fn(_job.Context, worker, i);
    }
  } catch (const std::exception& e) {
    std::lock_guard lock(_errorMutex);
    if (_jobError.empty()) _jobError = e.what();
  } catch (...) {
    std::lock_guard lock(_errorMutex);
    if (_jobError.empty()) _jobError = "unknown exception";
  }
}

void ComputeDevice::RunJob(int count, JobFunction fn, void* context) {
  if (count <= 0) return;
  _job.Fn = fn;
  _job.Context = context;
  _job.Count = count;
  // Several chunks per thread even out groups of uneven cost; chunks keep the counter cheap.
  _job.Chunk = std::max(1, count / (_threadCount * 8));
  _job.Next.store(0, std::memory_order_relaxed);
  _jobError.clear();
  bool parallel = !_workers.empty() && count > 1;
  if (parallel) {
    {
      std::lock_guard lock(_jobMutex);
      _busyWorkers = static_cast<int>(_workers.size());
      ++_jobSerial;
    }
    _jobWake.notify_all();
  }
  RunShare(0);
  if (parallel) {
    std::unique_lock lock(_jobMutex);
    _jobDone.wait(lock, [this] { return _busyWorkers == 0; });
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
    request->_copied.store(true, std::memory_order_release);
    return request;
  }
  if (!buffer.IsValid()) {
    request->_error = "the buffer is released or invalid";
    request->_copied.store(true, std::memory_order_release);
    return request;
  }
  Copy copy{request, buffer.Storage()};
  copy.Storage->BeginRead();
  if (_threadCount <= 1) {
    DoCopy(copy);
    return request;
  }
  {
    std::lock_guard lock(_copyMutex);
    _copies.push_back(std::move(copy));
  }
  if (!_copier.joinable()) _copier = std::thread([this] { CopierLoop(); });
  _copyWake.notify_one();
  return request;
}

void ComputeDevice::InjectReadbackError(std::string message) {
  if (message.empty()) message = "injected read-back error";
  _injectedErrors.push_back(std::move(message));
}

void ComputeDevice::DoCopy(Copy& copy) {
  BufferStorage& storage = *copy.Storage;
  copy.Request->_data.resize(static_cast<std::size_t>(storage.Count));
  for (int i = 0; i < storage.Count; ++i) copy.Request->_data[i] = storage.Data[i].load(std::memory_order_relaxed);
  storage.EndRead();
  copy.Request->_copied.store(true, std::memory_order_release);
}

void ComputeDevice::CopierLoop() {
  for (;;) {
    Copy copy;
    {
      std::unique_lock lock(_copyMutex);
      _copyWake.wait(lock, [this] { return _stopCopier || !_copies.empty(); });
      if (_copies.empty()) return;  // stopping, nothing left to copy
      copy = std::move(_copies.front());
      _copies.pop_front();
    }
    DoCopy(copy);
  }
}

void ComputeDevice::Poll() {
  std::uint64_t frame = _runtime.GetClock().FrameCount;
  std::erase_if(_pending, [frame](const std::shared_ptr<ReadbackRequest>& r) {
    if (frame < r->_readyFrame || !r->_copied.load(std::memory_order_acquire)) return false;
    r->_done = true;
    return true;
  });
}

}  // namespace Engine::Compute
