#pragma once
// The CPU compute device of a runtime: worker threads for dispatches, and the asynchronous
// read-backs polled once per frame (see Compute.h).

#include "engine/compute/ComputeBuffer.h"
#include "engine/compute/ReadbackRequest.h"
#include "engine/core/Runtime.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace Engine::Compute {

class ComputeDevice {
 public:
  static constexpr int MAX_THREADS = 64;

  // Registers the read-back poll as an Input-phase handler, so requests turn done before the
  // frame's update and tasks see them. Starts with DefaultThreadCount() threads,
  // whose workers are started by the first job handed to them.
  explicit ComputeDevice(Runtime& runtime);
  ~ComputeDevice();
  ComputeDevice(const ComputeDevice&) = delete;
  ComputeDevice& operator=(const ComputeDevice&) = delete;

  // The device of the current runtime, or null when there is no runtime.
  [[nodiscard]] static ComputeDevice* ForCurrentRuntime();
  // The hardware's thread count capped at 8; 1 where the build has no threads (the web build).
  [[nodiscard]] static int DefaultThreadCount();

  // Threads that may run a dispatch, the calling thread included; 1 runs everything inline and
  // copies read-backs inline. Values outside [1, MAX_THREADS] log an error and keep the count.
  // Results do not depend on it.
  void SetThreadCount(int count);
  [[nodiscard]] int ThreadCount() const { return _threadCount; }

  // How a job picks its threads: the calling thread first runs a small slice of it (1/64th, at
  // least one index) and times it. When the rest would take less than this, the workers are
  // not woken and the caller runs the whole job: for shorter jobs waking them and handing out
  // chunks costs about what they save, and a memory-bound pass (a Fill over 2048 x 2048 texels,
  // about 0.4 ms) gains nothing from them on a busy machine (bench/ComputeBench.cpp sweeps job
  // sizes against one thread). Larger jobs go to every thread. Zero hands every job of more than
  // one index to the workers.
  static constexpr double DEFAULT_INLINE_BELOW_SECONDS = 500e-6;
  void SetInlineBelow(double seconds) { _inlineBelowSeconds = seconds > 0 ? seconds : 0; }
  [[nodiscard]] double InlineBelow() const { return _inlineBelowSeconds; }
  // Whether the last job (ParallelFor, a dispatch) was handed to the workers.
  [[nodiscard]] bool LastJobWasShared() const { return _lastJobShared; }

  // Calls fn(worker, index) for every index in [0, count), spread over the threads, and returns
  // when all calls are done. `worker` is in [0, ThreadCount()) and no two calls with the same
  // worker run at once. An exception from fn is logged as an error and ends that worker's share.
  // Reentrant: a call from inside fn runs its whole range inline on that worker; a call from
  // another thread while a job runs waits for it (jobs never interleave).
  template <class F>
  void ParallelFor(int count, F&& fn) {
    using Fn = std::remove_reference_t<F>;
    RunJob(
        count,
        [](void* context, int worker, int begin, int end) {
          for (int i = begin; i < end; ++i) (*static_cast<Fn*>(context))(worker, i);
        },
        const_cast<void*>(static_cast<const void*>(&fn)));
  }
  // The same in consecutive ranges: fn(worker, begin, end), so per-call set-up is paid once per
  // range instead of once per index.
  template <class F>
  void ParallelForRanges(int count, F&& fn) {
    using Fn = std::remove_reference_t<F>;
    RunJob(
        count, [](void* context, int worker, int begin, int end) { (*static_cast<Fn*>(context))(worker, begin, end); },
        const_cast<void*>(static_cast<const void*>(&fn)));
  }

  // Starts copying the buffer's current contents off the main thread. The request is done no
  // earlier than the next frame, and only once the copy has finished; the data is the buffer as
  // it was now. Nothing here or in later writes waits for the copying thread: a write (a
  // dispatch, SetData) that comes before the copy was made makes it itself first. An invalid
  // buffer, or an error injected with InjectReadbackError, completes the request with an error.
  [[nodiscard]] std::shared_ptr<ReadbackRequest> RequestReadback(const ComputeBuffer& buffer);
  // The next request fails with this message (tests of the error path). Several calls queue.
  void InjectReadbackError(std::string message);
  [[nodiscard]] std::size_t PendingReadbacks() const { return _pending.size(); }

  // Test latches. While held, the copying thread starts no copy and the start of a frame makes
  // none either (see ReadbackRequest::Done), so a test sees what happens when a copy is late. FinishCopies makes every
  // queued copy on the calling thread and waits for one already running: it blocks, so it is for tests and tools, never
  // the frame loop.
  void HoldCopies(bool held);
  void FinishCopies();

 private:
  using JobFunction = void (*)(void* context, int worker, int begin, int end);
  struct Job {
    JobFunction Fn = nullptr;
    void* Context = nullptr;
    int Count = 0;
    int Chunk = 1;
    std::atomic<int> Next{0};
    std::atomic<bool> Open{false};  // workers may still join
    std::atomic<int> Active{0};     // workers inside (or deciding to join) the job
  };
  struct Copy {
    std::shared_ptr<BufferStorage> Storage;
    std::shared_ptr<PendingRead> Read;
  };

  void RunJob(int count, JobFunction fn, void* context);
  void StartWorkers(int count);
  void StopWorkers();
  void WorkerLoop(int worker, std::uint64_t seenSerial);
  void RunShare(int worker);
  void CopierLoop();
  void Poll();

  Runtime& _runtime;
  PhaseHandlerId _pollHandler;
  int _threadCount = 1;
  double _inlineBelowSeconds = DEFAULT_INLINE_BELOW_SECONDS;
  bool _lastJobShared = false;

  std::vector<std::thread> _workers;
  std::mutex _jobMutex;
  std::condition_variable _jobWake;
  Job _job;
  std::uint64_t _jobSerial = 0;
  bool _stopWorkers = false;
  std::mutex _doneMutex;  // the caller asleep until the last worker leaves the job
  std::condition_variable _doneWake;
  std::mutex _runMutex;  // one job at a time when several threads dispatch
  std::mutex _errorMutex;
  std::string _jobError;

  std::thread _copier;
  std::mutex _copyMutex;
  std::condition_variable _copyWake;
  std::condition_variable _copyIdle;
  std::deque<Copy> _copies;
  bool _copying = false;
  bool _copiesHeld = false;
  bool _stopCopier = false;

  std::vector<std::shared_ptr<ReadbackRequest>> _pending;
  std::deque<std::string> _injectedErrors;
};

}  // namespace Engine::Compute
